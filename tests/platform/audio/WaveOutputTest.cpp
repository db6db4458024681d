// Real OpenAL output through its wave-file driver: a click played by a source
// reaches the mix, the listener volume gates it, and a world sound is placed
// in the stereo field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// OpenAL reads its configuration once per process, so every test here shares
// one output file; each device open starts it afresh.
const fs::path& WaveFile() {
  // The static initialiser runs once, on the first call, and must do so before the device is first
  // opened, since the environment is set here. The process id in the folder name keeps test
  // processes that run side by side out of each other's files.
  static const fs::path file = [] {
    fs::path dir = fs::temp_directory_path() / ("rotorbus-wave-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path conf = dir / "alsoft.conf";
    // The stream is a temporary, so the configuration is flushed and closed at the end of this
    // statement, before the environment points to it.
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\n\n[wave]\nfile = "
                        << (dir / "mix.wav").string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return dir / "mix.wav";
  }();
  return file;
}

// The decoded mix, split by channel, with 16-bit samples scaled to -1..1 and float samples taken
// as they are.
struct Wave {
  int channels = 0;
  std::vector<float> left, right;  // mono files fill left only
  float Peak(const std::vector<float>& s) const {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
  }
  // A plain sum, not divided by the sample count, so it compares only stretches of equal length,
  // such as the two channels of one file.
  double Energy(const std::vector<float>& s) const {
    double e = 0.0;
    for (float v : s) e += static_cast<double>(v) * v;
    return e;
  }
};

// Reads a RIFF WAVE file of 16-bit PCM or 32-bit float samples.
bool ReadWave(const fs::path& path, Wave& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // 44 bytes is the smallest usual header: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for
  // the head of the data chunk.
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
    why = "not a WAVE file (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  auto u16 = [&](size_t at) { uint16_t v; std::memcpy(&v, bytes.data() + at, 2); return v; };
  auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, bytes.data() + at, 4); return v; };
  int format = 0, bits = 0;
  // Walks the chunks that follow the 12-byte RIFF header. Each has a four-letter id and a size;
  // unknown ones are skipped, and fmt has to come before data because the samples are decoded with
  // its values.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string id(bytes.data() + at, 4);
    uint32_t size = u32(at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      format = u16(body);
      out.channels = u16(body + 2);
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // extensible: the sub-format's first two bytes
    } else if (id == "data") {
      // A size of 0 or all ones is taken as not filled in, and the data then runs to the end of
      // the file. The minimum also keeps a size that is too large inside the bytes read.
      size_t end = std::min(bytes.size(), body + (size == 0 || size == 0xFFFFFFFFu ? bytes.size() : size));
      // Stereo at 16 bits gives 2 x 2 = 4 bytes. Without a fmt chunk before it this is 0, and the
      // loop condition then skips the data rather than stepping by 0 for ever.
      size_t frame = static_cast<size_t>(out.channels) * static_cast<size_t>(bits / 8);
      for (size_t p = body; frame && p + frame <= end; p += frame) {
        for (int c = 0; c < out.channels; ++c) {
          float v = 0.0f;
          size_t q = p + static_cast<size_t>(c) * (bits / 8);
          if (format == 3 && bits == 32) std::memcpy(&v, bytes.data() + q, 4);
          else if (format == 1 && bits == 16) v = static_cast<int16_t>(u16(q)) / 32768.0f;
          else {
            why = "sample format " + std::to_string(format) + "/" + std::to_string(bits);
            return false;
          }
          (c == 0 ? out.left : c == 1 ? out.right : out.left).push_back(v);
        }
      }
      return true;
    }
    // Chunks are padded to an even length: a body of 5 bytes is followed by one pad byte.
    at = body + size + (size & 1);
  }
  why = "no data chunk";
  return false;
}

class WaveOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Open, so that OpenAL finds the wave driver's settings when it reads its
    // configuration.
    WaveFile();
    AudioListener::SetVolume(1.0f);
    AudioDevice::SetBackend(AudioDevice::BackendForHeadless());
    ASSERT_TRUE(AudioDevice::Open()) << "the wave driver opens like a sound card";
    ASSERT_FALSE(AudioDevice::isNull());
    engine.scenes().LoadImmediately("Sounds", [](Scene& s) {
      GameObject& ear = s.CreateObject("Camera");
      ear.SetTag("MainCamera");
    });
  }
  void TearDown() override {
    AudioListener::SetVolume(1.0f);
    AudioDevice::SetBackend(AudioBackend::Null);  // closes the device, which finishes the file
  }
  // Runs frames at the pace of the real mixer, then closes the file.
  Wave Run(float seconds) {
    // Each frame sleeps until a moment counted from the start, so one late wake-up doesn't delay
    // all the later frames. 0.4 s makes 24 frames.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      engine.Frame(1.0f / 60.0f);
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (i + 1)));
    }
    // The file is complete only once the device is closed, so reading it has to wait until here. A
    // test that runs twice must open the device again in between.
    AudioDevice::Close();
    Wave w;
    std::string why;
    EXPECT_TRUE(ReadWave(WaveFile(), w, why)) << why;
    // At least a tenth of a second of sound. The peak of an empty wave is 0, so without this check
    // the silence tests would pass on a file with no samples.
    EXPECT_GT(w.left.size(), 44100u / 10) << "the mixer wrote while we played";
    return w;
  }
  AudioSource& Source(const Vec3& at = Vec3(0.0f)) {
    GameObject& go = CreateGameObject("Speaker");
    go.transform().SetPosition(at);
    auto& src = go.AddComponent<AudioSource>();
    src.playOnAwake = false;
    return src;
  }
  Engine engine;
};

TEST_F(WaveOutputTest, ClickWritesANonSilentWave) {
  Source().PlayOneShot(SoundBank::Get("Click"));
  Wave w = Run(0.4f);
  EXPECT_GT(w.Peak(w.left), 0.05f);
}

TEST_F(WaveOutputTest, NothingPlayedIsSilence) {
  Wave w = Run(0.3f);
  EXPECT_EQ(w.Peak(w.left), 0.0f);
  EXPECT_EQ(w.Peak(w.right), 0.0f);
}

TEST_F(WaveOutputTest, ListenerVolumeZeroSilencesAllButSourcesThatIgnoreIt) {
  AudioListener::SetVolume(0.0f);
  Source().PlayOneShot(SoundBank::Get("Explosion"));
  AudioSource& gated = Source();
  gated.clip = SoundBank::Get("EngineLoop");
  gated.loop = true;
  gated.Play();
  Wave muted = Run(0.3f);
  EXPECT_EQ(muted.Peak(muted.left), 0.0f) << "paused game: the world is silent";

  // Run closed the device. Opening it again starts the file afresh, so the second wave holds
  // nothing from the first. The listener volume is still 0 and the engine loop is still gated,
  // which leaves the click as the only sound that can be heard.
  ASSERT_TRUE(AudioDevice::Open());
  AudioSource& ui = Source();
  ui.ignoreListenerVolume = true;
  ui.PlayOneShot(SoundBank::Get("Click"));
  Wave screen = Run(0.3f);
  EXPECT_GT(screen.Peak(screen.left), 0.05f) << "the pause screen's own sounds still play";
}

TEST_F(WaveOutputTest, WorldSoundOnTheRightIsLouderOnTheRight) {
  ASSERT_TRUE(engine.activeScene()->FindWithTag("MainCamera"));
  AudioSource& src = Source({6.0f, 0.0f, 0.0f});  // the ear looks along +Z, so +X is its right
  src.spatialBlend = 1.0f;
  src.clip = SoundBank::Get("EngineLoop");
  src.loop = true;
  src.Play();
  Wave w = Run(0.4f);
  ASSERT_EQ(w.channels, 2);
  // Twice the energy is about 1.4 times the amplitude, or 3 dB.
  EXPECT_GT(w.Energy(w.right), 2.0 * w.Energy(w.left));
}

}  // namespace
}  // namespace rb
