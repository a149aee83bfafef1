// Reads a save file with .NET's BinaryFormatter, as the game's first
// version did, and prints the mean time of one read. Run by bench_save in
// the same run as our reader: SaveRead.exe FILE READS [BATCHES], the best
// batch's mean
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

public enum UnlockType { None = 0, Gold = 1, Gem = 2, Ads = 3, Star = 4, All = 9999 }
// Only the values travel in the file; the names do not matter to the formatter.
public enum MakeupStep { NONE = -1 }

[Serializable]
public class SaveData {
  public string name, id, idThumb;
  public int index;
  public string description;
  public UnlockType unlockType;
  public int unlockPrice;
  public bool isUnlocked, isSelected;
  public int count, countHit, unlockPay;
}

[Serializable]
public class StageStepData {
  public int index;
  public MakeupStep step;
}

[Serializable]
public class StageData : SaveData {
  public int level, successCount;
  public string background;
  public List<StageStepData> saveStep;
}

[Serializable]
public class UserData {}

[Serializable]
public class GameData {
  public UserData user;
  public List<StageData> stages;
  public int typeMap;
  public bool isSetupRemoteConfig;
}

// The file names the game's assembly; these classes stand in for it.
sealed class GameTypes : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName.StartsWith("System.Collections.Generic.List`1[[StageData,")) return typeof(List<StageData>);
    if (typeName.StartsWith("System.Collections.Generic.List`1[[StageStepData,")) return typeof(List<StageStepData>);
    if (assemblyName.StartsWith("Assembly-CSharp")) return Type.GetType(typeName);
    return null;
  }
}

static class SaveRead {
  static int Main(string[] args) {
    byte[] bytes = File.ReadAllBytes(args[0]);
    int reads = int.Parse(args[1]);
    var formatter = new BinaryFormatter { Binder = new GameTypes() };
    GameData last = null;
    // Warm up the formatter's caches and the JIT before timing.
    for (int i = 0; i < Math.Max(1, reads / 10); ++i) last = (GameData)formatter.Deserialize(new MemoryStream(bytes));
    // The best of several batches: on a shared machine the others carry the
    // time the process spent waiting for a core.
    int batches = args.Length > 2 ? int.Parse(args[2]) : 1;
    double best = double.MaxValue;
    for (int b = 0; b < batches; ++b) {
      var watch = Stopwatch.StartNew();
      for (int i = 0; i < reads; ++i) last = (GameData)formatter.Deserialize(new MemoryStream(bytes));
      watch.Stop();
      best = Math.Min(best, watch.Elapsed.TotalMilliseconds * 1e6 / reads);
    }
    Console.WriteLine("stages={0} read_ns={1:F1}", last.stages.Count, best);
    return 0;
  }
}
