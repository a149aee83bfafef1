// Reads a save file with the .NET binary formatter and prints it as the
// JSON that `makeover save dump` prints, so the two can be compared.
//   mono SaveCheck.exe FILE.gd
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SaveJson {
  static string Str(string s) {
    if (s == null) return "null";
    var b = new StringBuilder("\"");
    foreach (char c in s) {
      if (c == '"' || c == '\\') b.Append('\\').Append(c);
      else if (c < 0x20) b.AppendFormat("\\u{0:x4}", (int)c);
      else b.Append(c);
    }
    return b.Append('"').ToString();
  }

  static string Bool(bool v) { return v ? "true" : "false"; }

  public static string Of(GameData g) {
    var o = new StringBuilder();
    o.Append("{\"user\":").Append(g.user == null ? "null" : "{}");
    o.Append(",\"stages\":");
    if (g.stages == null) o.Append("null");
    else {
      o.Append('[');
      for (int i = 0; i < g.stages.Count; ++i) {
        var s = g.stages[i];
        if (i > 0) o.Append(',');
        o.Append("{\"name\":").Append(Str(s.name)).Append(",\"id\":").Append(Str(s.id))
         .Append(",\"idThumb\":").Append(Str(s.idThumb)).Append(",\"index\":").Append(s.index)
         .Append(",\"description\":").Append(Str(s.description)).Append(",\"unlockType\":").Append((int)s.unlockType)
         .Append(",\"unlockPrice\":").Append(s.unlockPrice).Append(",\"isUnlocked\":").Append(Bool(s.isUnlocked))
         .Append(",\"isSelected\":").Append(Bool(s.isSelected)).Append(",\"count\":").Append(s.count)
         .Append(",\"countHit\":").Append(s.countHit).Append(",\"unlockPay\":").Append(s.unlockPay)
         .Append(",\"level\":").Append(s.level).Append(",\"successCount\":").Append(s.successCount)
         .Append(",\"background\":").Append(Str(s.background)).Append(",\"saveStep\":");
        if (s.saveStep == null) o.Append("null");
        else {
          o.Append('[');
          for (int k = 0; k < s.saveStep.Count; ++k) {
            if (k > 0) o.Append(',');
            o.Append("{\"index\":").Append(s.saveStep[k].index).Append(",\"step\":").Append((int)s.saveStep[k].step).Append('}');
          }
          o.Append(']');
        }
        o.Append('}');
      }
      o.Append(']');
    }
    o.Append(",\"typeMap\":").Append(g.typeMap).Append(",\"isSetupRemoteConfig\":").Append(Bool(g.isSetupRemoteConfig)).Append('}');
    return o.ToString();
  }
}

// `mono SaveCheck.exe read FILE.gd` prints FILE.gd as JSON;
// `mono SaveCheck.exe write SEED FILE.gd FILE.json` writes a random graph and its JSON.
public static class SaveCheck {
  static readonly string[] Words = { "Level_", "bg", "Tiếng Việt", "ü\"quoted\"", "", "日本語", "x" };

  static string RandomString(Random r) {
    if (r.Next(5) == 0) return null;
    return Words[r.Next(Words.Length)] + r.Next(1000);
  }

  static GameData RandomGraph(int seed) {
    var r = new Random(seed);
    var g = new GameData();
    g.typeMap = r.Next(-5, 5);
    g.isSetupRemoteConfig = r.Next(2) == 1;
    if (r.Next(8) == 0) g.user = null;
    int n = r.Next(0, 12);
    g.stages = new System.Collections.Generic.List<StageData>(n + r.Next(0, 6));
    for (int i = 0; i < n; ++i) {
      var s = new StageData();
      s.name = RandomString(r); s.id = r.Next(3) == 0 ? s.name : RandomString(r); s.idThumb = RandomString(r);
      s.description = RandomString(r); s.background = RandomString(r);
      s.index = r.Next(-100, 100000); s.level = r.Next(); s.successCount = r.Next(-3, 50);
      s.unlockType = (UnlockType)new[] { 0, 1, 2, 3, 4, 9999 }[r.Next(6)]; s.unlockPrice = r.Next(int.MinValue, int.MaxValue);
      s.isUnlocked = r.Next(2) == 1; s.isSelected = r.Next(2) == 1; s.count = r.Next(); s.countHit = -r.Next(); s.unlockPay = r.Next(9);
      if (r.Next(3) > 0) {
        int m = r.Next(0, 7);
        s.saveStep = new System.Collections.Generic.List<StageStepData>(m + r.Next(0, 3));
        for (int k = 0; k < m; ++k) {
          int v = r.Next(-1, 55);
          if (v == 38) v = 39;
          s.saveStep.Add(new StageStepData { index = r.Next(0, 40), step = (MakeupStep)v });
        }
      }
      g.stages.Add(s);
    }
    return g;
  }

  public static int Main(string[] args) {
    var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
    if (args.Length == 2 && args[0] == "read") {
      GameData g;
      using (var f = File.OpenRead(args[1])) g = (GameData)new BinaryFormatter().Deserialize(f);
      stdout.WriteLine(SaveJson.Of(g));
    } else if (args.Length == 4 && args[0] == "write") {
      GameData g = RandomGraph(int.Parse(args[1]));
      using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, g);
      File.WriteAllText(args[3], SaveJson.Of(g), new UTF8Encoding(false));
    } else {
      Console.Error.WriteLine("usage: SaveCheck.exe read FILE.gd | write SEED FILE.gd FILE.json");
      return 2;
    }
    stdout.Flush();
    return 0;
  }
}
