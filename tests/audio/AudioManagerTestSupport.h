#pragma once
// A headless engine on the virtual audio backend, a scratch content folder
// for the WAV clips a test writes, a data folder of its own (the switches
// keep their state there) and helpers to build the managers' switches.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Preferences.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/ui/Toggle.h"
#include "ui/panels/UIToggle.h"

namespace mk::test {

class AudioManagerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    Paths::SetDataDir(Temp().string());
  }

  // A silent WAV clip of `seconds` at content/Resources/<path>.wav.
  void Clip(const std::string& path, double seconds) const {
    WriteWav(content.dir / ("Resources/" + path + ".wav"), 8000, 1, 8, static_cast<uint32_t>(seconds * 8000 + 0.5));
  }
  // A plain switch, as the settings panel's sound switch is.
  Toggle* Switch(const char* name, bool on) {
    auto* t = Create(name)->AddComponent<Toggle>();
    t->SetIsOnWithoutNotify(on);
    return t;
  }
  // A persistent switch (no state saved yet, so it keeps `on`).
  UIToggle* PersistentSwitch(const char* name, bool on) {
    Toggle* t = Switch(name, on);
    return t->gameObject().AddComponent<UIToggle>();
  }
  // The engine of a new run; the backend and the content folder stay.
  void Restart() {
    engine.reset();
    engine = std::make_unique<Engine>();
  }
  int Voices(std::string_view clip) const {
    int n = 0;
    for (auto& v : Audio::Virtual()->Playing()) n += v.clipName == clip;
    return n;
  }

  ScratchContent content;
};

}  // namespace mk::test
