/*
 * Checks how sound files become clips and samples, with most WAV input built in memory so that a
 * case can set or spoil a single field. Format and data chunks are joined, wrapped as RIFF,
 * written to a scratch content folder and loaded by relative path. Loading yields length, rate and
 * channels; decoding is a separate step that can fail for a clip whose length is known. Clips are
 * cached by path, so cases within a test need file names of their own.
 */
#include "AudioTestSupport.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSamples.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/Prefab.h"

namespace mk::test {
namespace {

class AudioClipTest : public AudioTest {
 protected:
  ScratchContent content;
};

// Little RIFF builders, so each case states its chunks.
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// The default size, 0xFFFFFFFE, is a marker for "use the body's length"; 0xFFFFFFFF stays free as
// a size a case can really write. An odd body gets a zero byte after it that the size does not
// count: "abc" is stored as size 3 and 4 bytes.
std::string Chunk(const char* id, const std::string& body, uint32_t size = UINT32_MAX - 1) {
  if (size == UINT32_MAX - 1) size = static_cast<uint32_t>(body.size());
  return std::string(id, 4) + U32(size) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// Without extra the body is the plain 16-byte format; other formats append their fields through
// it. The byte rate is derived, for example 44100 * 4 = 176400 for 16-bit stereo.
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits,
                const std::string& extra = "") {
  return Chunk("fmt ", U16(tag) + U16(channels) + U32(rate) + U32(rate * blockAlign) + U16(blockAlign) + U16(bits) + extra);
}
std::string Data(size_t bytes, uint32_t size = UINT32_MAX - 1) { return Chunk("data", std::string(bytes, '\0'), size); }
// The leading 4 counts the WAVE tag. The size comes from the bytes really joined, so it stays
// right when a data chunk states a false size.
std::string Riff(const std::string& chunks) { return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }
// WAVE_FORMAT_EXTENSIBLE: cbSize, valid bits, channel mask, then the sub-format GUID.
std::string Extensible(uint16_t subTag, uint16_t bits) {
  // 22 counts the bytes after that field itself: 2 + 4 + 16. The length 14 has to be given because
  // the text starts with a zero byte, where a plain C string would end.
  return U16(22) + U16(bits) + U32(4) + U16(subTag) + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

// Frames are usually data bytes divided by the block size: 72000 / 6 = 12000 for the 24-bit case.
// Two cases differ: ADPCM takes 2034 from its fact chunk, and a stated size of 0xFFFFFFFF gives
// way to the bytes present, 8820 / 2 = 4410.
TEST_F(AudioClipTest, WavLengthIsTheSampleCountAtTheFilesRate) {
  struct Case {
    const char* what;
    std::string bytes;
    int rate, channels;
    int64_t frames;
  } cases[] = {
      {"16-bit stereo", Riff(Fmt(1, 2, 44100, 4, 16) + Data(22050 * 4)), 44100, 2, 22050},
      {"8-bit mono", Riff(Fmt(1, 1, 22050, 1, 8) + Data(5513)), 22050, 1, 5513},
      {"24-bit stereo", Riff(Fmt(1, 2, 48000, 6, 24) + Data(12000 * 6)), 48000, 2, 12000},
      {"float", Riff(Fmt(3, 1, 48000, 4, 32) + Data(4800 * 4)), 48000, 1, 4800},
      {"extensible PCM", Riff(Fmt(0xFFFE, 1, 44100, 2, 16, Extensible(1, 16)) + Data(4410 * 2)), 44100, 1, 4410},
      {"IMA ADPCM counted by its fact chunk",
       Riff(Fmt(0x11, 1, 22050, 512, 4, U16(2) + U16(1017)) + Chunk("fact", U32(2034)) + Data(1024)), 22050, 1, 2034},
      {"other chunks first, odd sizes padded",
       Riff(Chunk("LIST", "abc") + Fmt(1, 1, 44100, 2, 16) + Chunk("junk", "x") + Data(441 * 2)), 44100, 1, 441},
      {"data size left unset by a streaming writer", Riff(Fmt(1, 1, 44100, 2, 16) + Data(4410 * 2, 0xFFFFFFFF)), 44100,
       1, 4410},
      {"empty", Riff(Fmt(1, 1, 8000, 2, 16) + Data(0)), 8000, 1, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string rel = "Resources/Sounds/clip" + std::to_string(i++) + ".wav";
    content.Write(rel, c.bytes);
    AudioClipRef clip = AudioClip::Load(rel);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(c.frames) / c.rate);
    EXPECT_EQ(clip->name(), std::filesystem::path(rel).stem().string());
    EXPECT_EQ(clip->path(), rel);
  }
  // Odd but readable files, such as the empty one and the one without a data size, must load
  // without a warning.
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AudioClipTest, OggLengthIsExactAndMusicFoldersStream) {
  content.Copy("Resources/Music/Theme.ogg", "Resources/Music/Theme.ogg");
  // The same bytes go into both folders, so a difference in streamed() can come only from the
  // path.
  content.Copy("Resources/Music/Theme.ogg", "Resources/Sounds/Jingle.ogg");
  AudioClipRef theme = AudioClip::Load("Resources/Music/Theme.ogg");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->frames(), 1411200);  // soxi's count for the shipped track
  EXPECT_EQ(theme->frequency(), 44100);
  EXPECT_DOUBLE_EQ(theme->length(), 32.0);
  EXPECT_TRUE(theme->streamed());
  AudioClipRef jingle = AudioClip::Load("Resources/Sounds/Jingle.ogg");
  ASSERT_NE(jingle, nullptr);
  EXPECT_FALSE(jingle->streamed());
}

TEST_F(AudioClipTest, ClipsAreCachedByPathAndBadFilesLogOnceAndGiveNull) {
  WriteWav(content.dir / "Resources/Sounds/Button.wav", 44100, 1, 16, 441);
  AudioClipRef a = AudioClip::Load("Resources/Sounds/Button.wav");
  // The two spellings must reach one cache entry, so the "./" may not count as part of the key.
  EXPECT_EQ(AudioClip::Load("Resources/Sounds/./Button.wav"), a);

  content.Write("Resources/Sounds/Text.wav", "hello, not a sound");
  content.Write("Resources/Sounds/NoData.wav", Riff(Fmt(1, 1, 44100, 2, 16)));
  content.Write("Resources/Sounds/NoChannels.wav", Riff(Fmt(1, 0, 44100, 2, 16) + Data(8)));
  content.Write("Resources/Sounds/Adpcm.wav", Riff(Fmt(0x11, 1, 22050, 512, 4, U16(2) + U16(1017)) + Data(1024)));
  content.Write("Resources/Sounds/Broken.ogg", "OggS but not really");
  content.Write("Resources/Sounds/Notes.mp3", "ID3");
  const std::string read = "[Audio] cannot read clip Resources/Sounds/";
  struct Case {
    const char* path;
    std::string line;
  } cases[] = {
      {"Resources/Sounds/Missing.wav", "[Audio] missing clip Resources/Sounds/Missing.wav"},
      {"Resources/Sounds/Text.wav", read + "Text.wav: not a RIFF WAVE file"},
      {"Resources/Sounds/NoData.wav", read + "NoData.wav: no data chunk"},
      {"Resources/Sounds/NoChannels.wav", read + "NoChannels.wav: no usable format chunk"},
      {"Resources/Sounds/Adpcm.wav", read + "Adpcm.wav: compressed samples without a sample count"},
      {"Resources/Sounds/Broken.ogg", read + "Broken.ogg: not an Ogg Vorbis stream"},
      {"Resources/Sounds/Notes.mp3", read + "Notes.mp3: not a WAV or OGG file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
    // Loaded twice on purpose: the second call must also give null, but the log still holds one
    // line. The count by bare path catches a second message with other wording.
    EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
    EXPECT_EQ(logs.Count(c.line), 1) << c.path;
    EXPECT_EQ(logs.Count(c.path), 1) << c.path;
  }
  // A player given no clip keeps going.
  AudioSource* src = Source();
  src->clip = AudioClip::Load("Resources/Sounds/Missing.wav");
  src->Play();
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
}

// The inputs sit at exact binary fractions of full scale, so floats can be compared with ==. 8-bit
// samples are centred on 0x80: (0xC0 - 0x80) / 128 = 0.5. The 24-bit bytes 00 00 C0, low byte
// first, are 0xC00000; without sign extension they would give 1.5 and not -0.5.
TEST_F(AudioClipTest, DecodedWavSamplesKeepTheirValueAndOrder) {
  auto bytes = [](std::initializer_list<int> b) {
    std::string out;
    for (int v : b) out += static_cast<char>(v);
    return out;
  };
  float quarter = 0.25f, minusHalf = -0.5f;
  std::string floats(reinterpret_cast<const char*>(&quarter), 4);
  floats += std::string(reinterpret_cast<const char*>(&minusHalf), 4);
  struct Case {
    const char* what;
    std::string file;
    std::vector<float> samples;
  } cases[] = {
      {"8-bit, unsigned", Riff(Fmt(1, 1, 8000, 1, 8) + Chunk("data", bytes({0x00, 0x80, 0xC0}))), {-1.f, 0.f, 0.5f}},
      {"16-bit stereo, interleaved", Riff(Fmt(1, 2, 8000, 4, 16) + Chunk("data", bytes({0x00, 0x40, 0x00, 0xC0}))),
       {0.5f, -0.5f}},
      {"24-bit, sign carried", Riff(Fmt(1, 1, 8000, 3, 24) + Chunk("data", bytes({0, 0, 0xC0, 0, 0, 0x40}))),
       {-0.5f, 0.5f}},
      {"32-bit", Riff(Fmt(1, 1, 8000, 4, 32) + Chunk("data", bytes({0, 0, 0, 0xC0}))), {-0.5f}},
      {"float", Riff(Fmt(3, 1, 8000, 4, 32) + Chunk("data", floats)), {0.25f, -0.5f}},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string rel = "Resources/Sounds/pcm" + std::to_string(i++) + ".wav";
    content.Write(rel, c.file);
    AudioClipRef clip = AudioClip::Load(rel);
    ASSERT_NE(clip, nullptr);
    auto decoded = AudioSamples::Decode(*clip);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->samples, c.samples);
    EXPECT_EQ(decoded->frames(), clip->frames());
  }
  content.Write("Resources/Sounds/Adpcm.wav",
                Riff(Fmt(0x11, 1, 22050, 512, 4, U16(2) + U16(1017)) + Chunk("fact", U32(2034)) + Data(1024)));
  AudioClipRef adpcm = AudioClip::Load("Resources/Sounds/Adpcm.wav");
  ASSERT_NE(adpcm, nullptr);  // its length is known, its samples are not decoded here
  EXPECT_FALSE(AudioSamples::Decode(*adpcm).has_value());
  EXPECT_FALSE(AudioSamples::Decode(*AudioClip::Silent("quiet", 1)).has_value());
  EXPECT_EQ(logs.Count("[Audio] cannot decode clip Resources/Sounds/Adpcm.wav: "), 1);
  EXPECT_EQ(logs.Count("[Audio] cannot decode clip quiet"), 1);
}

TEST_F(AudioClipTest, ContentFilesNameClipsByPathAndCopiesShareThem) {
  RegisterAudioTypes();
  WriteWav(content.dir / "Resources/Sounds/Button.wav", 44100, 1, 16, 4410);
  PrefabResult r = Prefabs::FromText(R"({"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "Resources/Sounds/Button.wav", "loop": true, "volume": 0.5, "mute": true}]})",
                                     "prefabs/Speaker.prefab.json");
  ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
  GameObject* copy = Prefabs::Instantiate(*r.root);
  auto* src = copy->GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  // Equality here means the copy made by Instantiate holds the cached clip itself and not a second
  // load of the file.
  EXPECT_EQ(src->clip, AudioClip::Load("Resources/Sounds/Button.wav"));
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->volume, 0.5f);
  EXPECT_TRUE(src->mute);
  EXPECT_FALSE(src->playOnAwake);

  struct Case {
    const char* clip;
    const char* error;
  } cases[] = {
      {R"("Resources/Sounds/Nope.wav")",
       "prefabs/Bad.prefab.json: Speaker: AudioSource.clip: missing asset \"Resources/Sounds/Nope.wav\""},
      {"3", "Speaker: AudioSource.clip: expected the path of an audio clip, got an integer"},
  };
  for (const Case& c : cases) {
    // c.clip is pasted in as raw JSON, which is why the path row brings its own quotes and the
    // number row has none.
    PrefabResult bad = Prefabs::FromText(
        std::string(R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": )") + c.clip + "}]}",
        "prefabs/Bad.prefab.json");
    EXPECT_FALSE(bad);
    ASSERT_FALSE(bad.errors.empty());
    EXPECT_NE(bad.errors[0].find(c.error), std::string::npos) << bad.errors[0];
  }
  // An explicit null is a valid way to say no clip, unlike a path that leads nowhere, which fails
  // the whole prefab.
  PrefabResult none = Prefabs::FromText(R"({"name": "S", "components": [{"type": "AudioSource", "clip": null}]})",
                                        "prefabs/None.prefab.json");
  ASSERT_TRUE(none);
  EXPECT_EQ(none.root->GetComponent<AudioSource>()->clip, nullptr);
}

}  // namespace
}  // namespace mk::test
