#pragma once
// Real OpenAL output into a wave file, for tests that listen to the mix.
// OpenAL reads its configuration once per process, so every test of a
// program shares one output file; each device open starts it afresh.
//
//   UseWaveDriver();                      // before the first device opens
//   AudioDevice::SetBackend(AudioDevice::BackendForHeadless());
//   ... play ...
//   WaveRecording mix = RecordFrames(engine, 1.0f);

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/WaveFile.h"
#include "platform/core/Engine.h"

namespace rb::test {

// Points OpenAL's wave driver at this process's file; returns the file.
inline const std::filesystem::path& UseWaveDriver() {
  static const std::filesystem::path file = [] {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("rotorbus-wave-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\n\n[wave]\nfile = "
                        << (dir / "mix.wav").string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return dir / "mix.wav";
  }();
  return file;
}

// Runs frames of 1/60 s at the pace of the real mixer, then closes the device
// (which finishes the file) and reads back what it wrote.
inline WaveRecording RecordFrames(Engine& engine, float seconds) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
    engine.Frame(1.0f / 60.0f);
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (i + 1)));
  }
  AudioDevice::Close();
  WaveRecording w;
  std::string why;
  EXPECT_TRUE(ReadWave(UseWaveDriver().string(), w, why)) << why;
  EXPECT_GT(w.left.size(), 44100u / 10) << "the mixer wrote while we played";
  return w;
}

}  // namespace rb::test
