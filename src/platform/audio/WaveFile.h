#pragma once
// Reading back what OpenAL's wave driver wrote (RIFF WAVE, 16-bit PCM or
// 32-bit float, any channel count), and the few measures the mix is judged
// by: peaks, samples at full scale, and how the energy splits between left
// and right. Tests and the mix check tool use it; the game never does.

#include <string>
#include <vector>

namespace rb {

struct WaveRecording {
  int sampleRate = 0;
  int channels = 0;
  bool floatSamples = false;
  std::vector<float> left, right;  // a mono file fills left only

  float seconds() const { return sampleRate > 0 ? static_cast<float>(left.size()) / sampleRate : 0.0f; }
  // The largest magnitude in either channel.
  float Peak() const;
  // Samples (of either channel) at full scale: 1.0 for float files, 32767
  // (or -32768) for 16-bit ones.
  int FullScaleSamples() const;
  // Left over right energy in dB over [from, to) seconds (the whole file by
  // default); +inf when the right is silent, -inf when the left is.
  double LeftOverRightDb(float from = 0.0f, float to = 1e9f) const;
  // Start (seconds) of the loudest stretch of `window` seconds.
  float LoudestAt(float window) const;
};

// Reads the file; false with the reason in `why` when it is not a wave file
// this can read.
bool ReadWave(const std::string& path, WaveRecording& out, std::string& why);

}  // namespace rb
