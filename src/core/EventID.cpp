/*
 * Maps an event value to the text of its enumerator through a single switch, keeping no state, and
 * answers null for a value that has no enumerator.
 */
#include "core/EventID.h"

namespace mk {

// The switch has no default, so a compiler that checks enum switches can warn when an enumerator
// is added to EventID without a case here. The result points to a string literal, which lives as
// long as the program and must not be freed.
const char* EventIdName(EventID id) {
  switch (id) {
    case EventID::None: return "None";
    case EventID::OnCheckLevelPass: return "OnCheckLevelPass";
    case EventID::InitLevel: return "InitLevel";
    case EventID::InitLevelInfo: return "InitLevelInfo";
    case EventID::FinishLevel: return "FinishLevel";
    case EventID::ShowHint: return "ShowHint";
    case EventID::ShowListLevel: return "ShowListLevel";
    case EventID::HideListLevel: return "HideListLevel";
    case EventID::ShowSetting: return "ShowSetting";
    case EventID::HideSetting: return "HideSetting";
    case EventID::ShowTutorial: return "ShowTutorial";
    case EventID::LevelContent: return "LevelContent";
    case EventID::Replay: return "Replay";
    case EventID::ShowSplash: return "ShowSplash";
    case EventID::HideSplash: return "HideSplash";
    case EventID::ChangeBGWin: return "ChangeBGWin";
    case EventID::ShowHome: return "ShowHome";
    case EventID::HideHome: return "HideHome";
    case EventID::InternetConnection: return "InternetConnection";
    case EventID::ShowLanguage: return "ShowLanguage";
    case EventID::HideLanguage: return "HideLanguage";
    case EventID::ChangeLanguage: return "ChangeLanguage";
    case EventID::WinLevel: return "WinLevel";
    case EventID::WinAllGame: return "WinAllGame";
    case EventID::CheckDrag: return "CheckDrag";
    case EventID::ShowHideItem: return "ShowHideItem";
    case EventID::CheckDraw: return "CheckDraw";
    case EventID::WinDraw: return "WinDraw";
    case EventID::SelectItem: return "SelectItem";
    case EventID::ChooseItem: return "ChooseItem";
    case EventID::RequestConfirmItem: return "RequestConfirmItem";
    case EventID::ConfirmItem: return "ConfirmItem";
    case EventID::SelectMainItem: return "SelectMainItem";
    case EventID::ConfirmMainItem: return "ConfirmMainItem";
    case EventID::CurlSuccess: return "CurlSuccess";
    case EventID::AskSpecialStep: return "AskSpecialStep";
    case EventID::ContinueFinish: return "ContinueFinish";
    case EventID::Status: return "Status";
    case EventID::SuggestTouchHint: return "SuggestTouchHint";
    case EventID::ShowInterBetweenStep: return "ShowInterBetweenStep";
    case EventID::LoadFirebaseDone: return "LoadFirebaseDone";
  }
  // Reached by a value cast from a number with no enumerator, such as 20, which lies between
  // LevelContent (19) and Replay (21). Callers must test for null before building a std::string
  // from the result. Zero does not get here, since it is None and returns "None".
  return nullptr;
}

}  // namespace mk
