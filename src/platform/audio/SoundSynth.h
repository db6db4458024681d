#pragma once
// A small synthesiser for sound recipes (SoundBank.h): oscillators, noise,
// filters, envelopes and the track they mix into. Everything is
// deterministic (a fixed noise seed per sound), so the same build always
// makes the same sounds.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rb::synth {

inline constexpr float kTwoPi = 6.28318530718f;

// White noise from a fixed seed, -1..1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
 public:
  LowPass(float cutoff, int rate) { Set(cutoff, rate); }
  void Set(float cutoff, int rate) { a_ = 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate)); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f, y_ = 0.0f;
};

// State-variable filter: band-pass and low-pass outputs with resonance.
class Svf {
 public:
  Svf(float cutoff, float q, int rate) : rate_(rate), q_(q) { Set(cutoff); }
  void Set(float cutoff) { f_ = 2.0f * std::sin(3.14159265f * std::fmin(cutoff, rate_ * 0.2f) / rate_); }
  float Band(float x) {
    Step(x);
    return band_;
  }
  float Low(float x) {
    Step(x);
    return low_;
  }

 private:
  void Step(float x) {
    low_ += f_ * band_;
    float high = x - low_ - band_ / q_;
    band_ += f_ * high;
  }
  int rate_;
  float q_, f_ = 0.0f, low_ = 0.0f, band_ = 0.0f;
};

// A buffer the recipes mix into. Loops wrap writes past the end to the start,
// so a note ringing over the loop point is heard at the beginning again and
// the clip ends where it begins.
struct Track {
  Track(float seconds, int sampleRate, bool loops)
      : rate(sampleRate), loop(loops), samples(static_cast<size_t>(seconds * sampleRate), 0.0f) {}
  int rate;
  bool loop;
  std::vector<float> samples;

  void Add(long index, float value) {
    long n = static_cast<long>(samples.size());
    if (loop) {
      while (index >= n) index -= n;
      while (index < 0) index += n;
    }
    if (index >= 0 && index < n) samples[static_cast<size_t>(index)] += value;
  }
  long At(float seconds) const { return std::lround(seconds * static_cast<float>(rate)); }
  float length() const { return static_cast<float>(samples.size()) / static_cast<float>(rate); }

  // Scales to the given peak and rounds the edges with a soft limiter.
  void Finish(float peak) {
    float top = 0.0f;
    for (float s : samples) top = std::fmax(top, std::fabs(s));
    if (top <= 0.0f) return;
    float gain = 1.6f * peak / top;
    for (float& s : samples) s = peak * std::tanh(s * gain / peak) / std::tanh(1.6f);
    if (!loop) {
      // A few milliseconds of fade at the end keep a cut-off tail from clicking.
      size_t fade = std::min(samples.size(), static_cast<size_t>(rate / 200));
      for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
  }
};

// An exponential decay stepped sample by sample (no exp per sample).
class Fall {
 public:
  Fall(float seconds, int rate) : k_(std::exp(-1.0f / (seconds * static_cast<float>(rate)))) {}
  float Next() {
    float v = v_;
    v_ *= k_;
    return v;
  }

 private:
  float v_ = 1.0f, k_;
};

inline float Decay(float t, float seconds) { return std::exp(-t / seconds); }
// 0 -> 1 over attack seconds, then holds.
inline float Attack(float t, float seconds) { return seconds > 0.0f ? std::fmin(t / seconds, 1.0f) : 1.0f; }
inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A sine table keeps the many oscillators of the music cheap to build.
inline float Sine(double phase) {
  static const std::array<float, 4096> table = [] {
    std::array<float, 4096> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / 4096.0f);
    return t;
  }();
  double frac = phase - std::floor(phase);
  return table[static_cast<size_t>(frac * 4096.0) & 4095];
}

// Band-limited sawtooth from its first harmonics (1/k), read from a table per
// harmonic count. Every caller keeps hz x harmonics well under the Nyquist limit.
using WaveTable = std::array<float, 4096>;
inline WaveTable MakeSaw(int harmonics) {
  WaveTable t{};
  for (size_t i = 0; i < t.size(); ++i)
    for (int k = 1; k <= harmonics; ++k)
      t[i] += 0.6f * std::sin(kTwoPi * static_cast<float>(k * i % 4096) / 4096.0f) / static_cast<float>(k);
  return t;
}
template <int Harmonics>
inline float Saw(double phase) {
  static const WaveTable table = MakeSaw(Harmonics);
  double frac = phase - std::floor(phase);
  return table[static_cast<size_t>(frac * 4096.0) & 4095];
}

// Loops with noise in them are rendered kSeam longer; the extra piece, which
// follows the loop's last sample naturally, is cross-faded into its start.
inline constexpr float kSeam = 0.03f;
inline void Seamless(Track& t, float length) {
  size_t n = static_cast<size_t>(length * static_cast<float>(t.rate));
  size_t blend = t.samples.size() - n;
  for (size_t i = 0; i < blend; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(blend);
    t.samples[i] = t.samples[i] * w + t.samples[n + i] * (1.0f - w);
  }
  t.samples.resize(n);
  t.loop = true;
}

}  // namespace rb::synth
