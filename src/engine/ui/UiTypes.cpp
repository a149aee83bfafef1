/*
 * Gives each UI component class the name that content uses for it, one RegisterComponent call per
 * class.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridView.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace mk {

// The strings are part of the content format: renaming a class is free, but changing its string
// breaks content that uses the old spelling. A new component needs its own line here before
// content can name it. Shared bases such as LayoutGroup get no name of their own.
void RegisterUiTypes() {
  RegisterComponent<RectTransform>("RectTransform");
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<CanvasScaler>("CanvasScaler");
  RegisterComponent<CanvasGroup>("CanvasGroup");
  RegisterComponent<RectMask2D>("RectMask2D");
  RegisterComponent<Image>("Image");
  RegisterComponent<Text>("Text");
  RegisterComponent<TextMesh>("TextMesh");
  RegisterComponent<Button>("Button");
  RegisterComponent<Toggle>("Toggle");
  RegisterComponent<Slider>("Slider");
  RegisterComponent<LayoutElement>("LayoutElement");
  RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
  RegisterComponent<ScrollRect>("ScrollRect");
  RegisterComponent<GridView>("GridView");
  // Has no include of its own above; its declaration arrives through another header.
  RegisterComponent<GridViewCell>("GridViewCell");
}

}  // namespace mk
