// The game's sounds as shipped: every name on content/sounds/sounds.txt is a
// clip that the engine finds where the game looks it up, loads and decodes;
// it is audible, never clips, sits level with the others, and a loop runs
// from its end into its start without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSamples.h"
#include "engine/audio/Resources.h"
#include "level/StepSoundTable.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = SourceDir() / "content";

struct Listed {
  std::string path;  // under Resources/, without extension
  bool loop = false;
  int line = 0;
  std::string name() const { return fs::path(path).filename().string(); }
};

std::vector<Listed> ReadList() {
  std::ifstream in(kContent / "sounds/sounds.txt");
  std::vector<Listed> out;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    Listed s;
    std::string kind;
    if (!(words >> s.path) || s.path[0] == '#') continue;
    words >> kind;
    EXPECT_TRUE(kind == "once" || kind == "loop") << "sounds.txt:" << line << ": kind '" << kind << "'";
    s.loop = kind == "loop";
    s.line = line;
    out.push_back(s);
  }
  return out;
}

double Db(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

// The channels averaged into one.
std::vector<float> Mono(const AudioSamples& s) {
  std::vector<float> out(static_cast<size_t>(s.frames()));
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < s.channels; ++c) sum += s.samples[i * static_cast<size_t>(s.channels) + static_cast<size_t>(c)];
    out[i] = sum / static_cast<float>(s.channels);
  }
  return out;
}

struct Levels {
  double peakDb;
  double loudestDb;  // RMS of the loudest 50 ms window, as scripts/make-sounds measures it
};

Levels Measure(const std::vector<float>& x, int rate) {
  const size_t w = static_cast<size_t>(rate) / 20, hop = static_cast<size_t>(rate) / 100;
  std::vector<double> energy(x.size() + 1, 0.0);
  double peak = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    energy[i + 1] = energy[i] + static_cast<double>(x[i]) * x[i];
    peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
  }
  double best = x.size() < w ? energy.back() / static_cast<double>(w) : 0;
  for (size_t i = w; i <= x.size(); i += hop) best = std::max(best, (energy[i] - energy[i - w]) / static_cast<double>(w));
  return {Db(peak), 10 * std::log10(std::max(best, 1e-20))};
}

double Rms(const float* x, size_t n) {
  double e = 0;
  for (size_t i = 0; i < n; ++i) e += static_cast<double>(x[i]) * x[i];
  return std::sqrt(e / static_cast<double>(n));
}

// Why a loop would click where its end runs into its start, or "" when it
// would not: the step across the seam must be no larger than the sound's own
// steps mostly are, and a steady loop (a hum, a spray) keeps its level on
// either side of it; music may well start a bar there.
std::string SeamFault(const std::vector<float>& x, int rate, bool steady = true) {
  if (x.size() < static_cast<size_t>(rate) / 10) return "shorter than 0.1 s";
  std::vector<float> steps(x.size() - 1);
  for (size_t i = 1; i < x.size(); ++i) steps[i - 1] = std::fabs(x[i] - x[i - 1]);
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
  const float usual = steps[steps.size() * 999 / 1000];
  const float seam = std::fabs(x.front() - x.back());
  std::ostringstream why;
  if (seam > usual + 1e-4f) why << "the seam steps " << seam << ", the sound's own steps stay under " << usual << "; ";
  const size_t n = static_cast<size_t>(rate) / 50;  // 20 ms either side
  const double tail = Db(Rms(x.data() + x.size() - n, n)), head = Db(Rms(x.data(), n));
  if (steady && std::fabs(tail - head) > 6) why << "the level jumps from " << tail << " dB to " << head << " dB";
  return why.str();
}

class GameSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetContentDir(kContent.string());
    AudioClip::ClearCache();
  }
  void TearDown() override {
    AudioClip::ClearCache();
    Paths::SetContentDir("");
  }
  log::Capture logs;
};

TEST_F(GameSounds, TheListIsWhatShipsAndEachSoundHasItsRecipe) {
  const auto list = ReadList();
  ASSERT_FALSE(list.empty());
  std::set<std::string> names, paths;
  for (const Listed& s : list) {
    // The sound player caches clips by name alone, whatever their folder.
    EXPECT_TRUE(names.insert(s.name()).second) << "sounds.txt:" << s.line << ": " << s.name() << " listed twice";
    paths.insert(s.path);
    EXPECT_TRUE(fs::is_regular_file(kContent / "sounds" / (s.name() + ".recipe"))) << s.name() << " has no recipe";
  }
  for (const char* folder : {"Sounds", "Sounds/GamePlay", "Music"})
    for (const auto& e : fs::directory_iterator(kContent / "Resources" / folder))
      if (e.is_regular_file() && (e.path().extension() == ".ogg" || e.path().extension() == ".wav")) {
        std::string path = std::string(folder) + "/" + e.path().stem().string();
        EXPECT_TRUE(paths.count(path)) << "Resources/" << folder << "/" << e.path().filename().string()
                                       << " is not on sounds.txt (no recipe rebuilds it)";
        EXPECT_LE(e.file_size(), 1u << 20) << e.path().filename().string() << " is over 1 MB";
      }
}

TEST_F(GameSounds, EveryListedSoundDecodesAudiblyWithoutClippingAndLoopsJoin) {
  std::vector<double> effectPeaks, effectLoudness;
  double musicLoudness = -200;
  for (const Listed& s : ReadList()) {
    SCOPED_TRACE(s.path);
    // The lookup the game makes: Resources/<folder>/<name> with any known extension.
    AudioClipRef clip = Resources::Load<AudioClip>(s.path);
    ASSERT_NE(clip, nullptr) << "no clip at Resources/" << s.path;
    EXPECT_EQ(clip->name(), s.name());
    auto samples = AudioSamples::Decode(*clip);
    ASSERT_TRUE(samples.has_value());
    EXPECT_EQ(samples->frames(), clip->frames()) << "decoded length differs from the loader's";
    EXPECT_GT(clip->length(), 0.05);
    const std::vector<float> mono = Mono(*samples);
    const Levels lv = Measure(mono, samples->frequency);
    EXPECT_LT(lv.peakDb, -0.5) << "clips or nearly";
    EXPECT_GT(lv.loudestDb, -30) << "too quiet to hear";
    if (s.loop) {
      EXPECT_EQ(SeamFault(mono, samples->frequency, !s.path.starts_with("Music/")), "");
    }
    if (s.path.starts_with("Music/")) {
      musicLoudness = std::max(musicLoudness, lv.loudestDb);
    } else {
      effectPeaks.push_back(lv.peakDb);
      effectLoudness.push_back(lv.loudestDb);
    }
  }
  ASSERT_FALSE(effectLoudness.empty());
  // Balanced: each effect's peak and loudness within a few dB of the set's middle;
  // the music clearly under the effects.
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double midPeak = median(effectPeaks), midLoud = median(effectLoudness);
  for (double p : effectPeaks) EXPECT_NEAR(p, midPeak, 4.0);
  for (double l : effectLoudness) EXPECT_NEAR(l, midLoud, 4.0);
  EXPECT_LT(musicLoudness, midLoud - 4);
  EXPECT_TRUE(logs.lines().empty());
}

// Every name the game plays is on the list, a looping one listed as a loop;
// and every step sound on the list is one the level plays (no dead file, no
// name spelled two ways).
TEST_F(GameSounds, EveryNameTheGamePlaysIsListedAndEveryStepSoundIsPlayed) {
  std::map<std::string, Listed> listed;
  for (const Listed& s : ReadList()) listed[s.name()] = s;
  std::map<std::string, bool> played;  // name -> played as a loop
  for (const StepSoundCue& cue : StepSoundTable())
    if (cue.op != StepSoundCue::Op::Stop) played[cue.name] = played[cue.name] || cue.op == StepSoundCue::Op::Loop;
  for (const char* name : {kWinSound, kToolFallSound, kLensSound, kDrawSound, kCurlSound}) played.emplace(name, false);
  for (const auto& [name, loop] : played) {
    auto it = listed.find(name);
    ASSERT_NE(it, listed.end()) << name << " is played but not on sounds.txt";
    EXPECT_TRUE(it->second.path.starts_with("Sounds/GamePlay/")) << it->second.path;
    if (loop) {
      EXPECT_TRUE(it->second.loop) << name << " is played as a loop";
    }
  }
  for (const StepSoundCue& cue : StepSoundTable()) {
    if (cue.op == StepSoundCue::Op::Stop) {
      EXPECT_TRUE(played.count(cue.name)) << "stops " << cue.name << ", never played";
    }
  }
  for (const auto& [name, s] : listed) {
    if (s.path.starts_with("Sounds/GamePlay/")) {
      EXPECT_TRUE(played.count(name)) << name << " is listed but never played";
    }
  }
  // The interface's sounds by name, and the music.
  for (const std::string path : {"Sounds/Button", "Sounds/Hint", "Sounds/sfx_click", "Sounds/sfx_intro"}) {
    auto it = listed.find(fs::path(path).filename().string());
    EXPECT_TRUE(it != listed.end() && it->second.path == path) << path;
  }
  bool music = false;
  for (const auto& [name, s] : listed) music = music || (s.path.starts_with("Music/") && s.loop);
  EXPECT_TRUE(music) << "no music loop";
}

// A step sound that is still playing is not started again, so a sound the
// level plays in a timed series must be over before its next hit comes.
TEST_F(GameSounds, SeriesSoundsEndBeforeTheirNextHit) {
  struct Case {
    const char* name;
    double gap;  // the shortest time between two hits of the series
  } cases[] = {
      {"cat_mong", 0.4},     // nail clipping: ... 3.6, 4.0 s
      {"keo_cat_toc", 1.0},  // bandages: 0.3, 1.3, 2.3 s
      {"lay_ray_tai", 1.1},  // ear cleaning: 1, 2.1, 3.2 s
      {"gap_kinh", 3.0},     // glass splinter: at once and at 3 s
      {"wax_mui", 3.3},      // nose wax: 0.5 and 3.8 s
      {"choc_mun", 4.5},     // pimple: 0 and 4.5 s
      {"nan_mun", 4.5},      // pimple: 2 and 6.5 s
  };
  for (const Case& c : cases) {
    AudioClipRef clip = Resources::Load<AudioClip>(std::string("Sounds/GamePlay/") + c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_LT(clip->length(), c.gap) << c.name;
  }
}

// The seam check itself: it passes what joins and names what would click.
TEST(GameSoundsSeam, FindsJumpsAndLevelChangesAtTheJoin) {
  constexpr int kRate = 44100;
  auto sine = [](double freq, size_t n, double amp = 0.5) {
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = static_cast<float>(amp * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / kRate));
    return x;
  };
  struct Case {
    const char* what;
    std::vector<float> x;
    bool joins;
  } cases[] = {
      {"whole periods", sine(441, kRate / 2), true},
      {"cut a quarter period short", sine(441, kRate / 2 - 25), false},
      {"fading out at its end", [&] {
         auto x = sine(441, kRate / 2);
         for (size_t i = 0; i < x.size(); ++i) x[i] *= static_cast<float>(1.0 - static_cast<double>(i) / static_cast<double>(x.size()));
         return x;
       }(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SeamFault(c.x, kRate).empty(), c.joins) << c.what;
}

}  // namespace
}  // namespace mk::test
