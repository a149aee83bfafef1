// Record classes shaped like the game's save records, compiled into an
// assembly named Assembly-CSharp so the binary formatter resolves the names
// our writer puts in the file.
using System;
using System.Collections.Generic;

public enum UnlockType { None = 0, Gold = 1, Gem = 2, Ads = 3, Star = 4, All = 9999 }

public enum MakeupStep {
  NONE = -1, FACIAL_FOAM_SPRAY = 0, FACIAL_SHOWER, PIMPLE_POPPING, SPRAY_MASK, CLEAR_MASK, FOUNDATION, EYE_SHADOW,
  EYE_BROWN_LINER, MASCARA, LIPSTICK, BLUSH, CUCUMBER, LICE_SPRAY, RAZOR, MAGGOTS_TWEEZERS, APPLY_MEDICINE,
  FACEPAINTING, EYESLASHES, SPRAY_FOUNDATION, BOTOX, SHAMPPOO, COMB, SCISSOR, CONTACT_LENS, LIP_SKIN, LIP_BAM,
  CONCEALER, CUSHION, MAKEUP_REMOVAL, BRUSH_TEETH, WATER_TOOTHPICK, BRACE, LIPOSUCTION, NOSE, SUTURE, PEEL_SKIN,
  FADE_SCENE, NAIL_CLIPPING, FEET_DRAW = 39, NAIL_PAINTING, NAIL_DECOR, FOREIGN_OBJ_CLIP, NAIL_FILE, NAIL_JEWELRY,
  BANDAGES, HAIR, HAIR_DECOR, WOUND_DRESSINGS, POWDER, WAX, PEEL_OFF_WAX, HAIR_PULLING, DRYER, NOSE_WAX
}

[Serializable]
public class SaveData {
  public string name;
  public string id;
  public string idThumb;
  public int index;
  public string description;
  public UnlockType unlockType = UnlockType.Star;
  public int unlockPrice = 1;
  public bool isUnlocked;
  public bool isSelected;
  public int count;
  public int countHit;
  public int unlockPay;
}

[Serializable]
public class StageStepData {
  public int index;
  public MakeupStep step;
}

[Serializable]
public class StageData : SaveData {
  public int level;
  public int successCount;
  public string background;
  public List<StageStepData> saveStep;
}

[Serializable]
public class UserData {}

[Serializable]
public class GameData {
  public UserData user = new UserData();
  public List<StageData> stages = new List<StageData>();
  public int typeMap = -1;
  public bool isSetupRemoteConfig;
}
