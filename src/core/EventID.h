#pragma once
// Every event of the game's bus. Values are fixed; unlisted values are unused.
#include <cstdint>

namespace mk {

enum class EventID : int32_t {
  None = 0,
  OnCheckLevelPass = 1,
  InitLevel = 10,
  InitLevelInfo = 11,
  FinishLevel = 12,
  ShowHint = 13,
  ShowListLevel = 14,
  HideListLevel = 15,
  ShowSetting = 16,
  HideSetting = 17,
  ShowTutorial = 18,
  LevelContent = 19,
  Replay = 21,
  ShowSplash = 22,
  HideSplash = 23,
  ChangeBGWin = 24,
  ShowHome = 25,
  HideHome = 26,
  InternetConnection = 32,
  ShowLanguage = 33,
  HideLanguage = 34,
  ChangeLanguage = 35,
  WinLevel = 50,
  WinAllGame = 51,
  CheckDrag = 80,
  ShowHideItem = 81,
  CheckDraw = 82,
  WinDraw = 83,
  SelectItem = 84,
  ChooseItem = 85,
  RequestConfirmItem = 86,
  ConfirmItem = 87,
  SelectMainItem = 88,
  ConfirmMainItem = 89,
  CurlSuccess = 90,
  AskSpecialStep = 91,
  ContinueFinish = 92,
  Status = 100,
  SuggestTouchHint = 120,
  ShowInterBetweenStep = 200,
  LoadFirebaseDone = 300,
};

// The identifier's name ("InitLevel"), or null for an unlisted value.
const char* EventIdName(EventID id);

// Priority bands: Early handlers run before Normal, Normal before Late.
enum class EventType : int32_t { Early = 0, Normal = 1, Late = 2 };

}  // namespace mk
