/*
 * Loads a wave file into float samples for the left and right channels and measures them. ReadWave
 * walks the file's chunks, keeps the format it finds, and hands the first data chunk to ReadData,
 * which appends the decoded samples to the recording. The measuring methods then work on those
 * vectors, the sample rate and the float flag alone, so they need no access to the file.
 */
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace rb {

namespace {

// Shorts are divided by 32768, so the highest positive one, 32767, lands just below 1.0 and needs
// this lower threshold.
constexpr float kShortFullScale = 32767.0f / 32768.0f;

double Energy(const std::vector<float>& s, size_t from, size_t to) {
  double e = 0.0;
  // Stopping at the vector's size makes the empty right channel of a mono file count as zero
  // energy.
  for (size_t i = from; i < std::min(to, s.size()); ++i) e += static_cast<double>(s[i]) * s[i];
  return e;
}

struct Format {
  int tag = 0, bits = 0;
};

bool ReadData(const std::vector<char>& bytes, size_t body, size_t end, const Format& f, WaveRecording& out,
              std::string& why) {
  const bool isFloat = f.tag == 3 && f.bits == 32, isShort = f.tag == 1 && f.bits == 16;
  if (!isFloat && !isShort) {
    why = "sample format " + std::to_string(f.tag) + "/" + std::to_string(f.bits) + " bits";
    return false;
  }
  out.floatSamples = isFloat;
  const size_t width = static_cast<size_t>(f.bits / 8), frame = width * static_cast<size_t>(out.channels);
  // A channel count of 0 makes frame 0, which would never advance p, hence the test. An incomplete
  // last frame is dropped.
  for (size_t p = body; frame && p + frame <= end; p += frame) {
    for (int c = 0; c < std::min(out.channels, 2); ++c) {
      const char* at = bytes.data() + p + static_cast<size_t>(c) * width;
      float v = 0.0f;
      if (isFloat) {
        std::memcpy(&v, at, 4);
      } else {
        int16_t s;
        std::memcpy(&s, at, 2);
        v = static_cast<float>(s) / 32768.0f;
      }
      (c == 0 ? out.left : out.right).push_back(v);
    }
  }
  return true;
}

}  // namespace

float WaveRecording::Peak() const {
  float p = 0.0f;
  for (const auto* s : {&left, &right})
    for (float v : *s) p = std::max(p, std::fabs(v));
  return p;
}

int WaveRecording::FullScaleSamples() const {
  const float full = floatSamples ? 1.0f : kShortFullScale;
  int n = 0;
  for (const auto* s : {&left, &right})
    for (float v : *s) n += std::fabs(v) >= full;
  return n;
}

double WaveRecording::LeftOverRightDb(float from, float to) const {
  size_t a = static_cast<size_t>(std::max(from, 0.0f) * sampleRate);
  size_t b = static_cast<size_t>(std::min(to, seconds()) * sampleRate);
  double l = Energy(left, a, b), r = Energy(right, a, b);
  // Silence on both sides gives 0 rather than infinity. Below, energies and not amplitudes are
  // compared, so the factor is 10: a ratio of 4 to 1 is about 6 dB.
  if (r <= 0.0) return l > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
  if (l <= 0.0) return -std::numeric_limits<double>::infinity();
  return 10.0 * std::log10(l / r);
}

float WaveRecording::LoudestAt(float window) const {
  if (left.empty() || sampleRate <= 0) return 0.0f;
  const size_t n = std::clamp<size_t>(static_cast<size_t>(window * sampleRate), 1, left.size());
  // Neighbouring windows overlap by about three quarters: one of 8000 samples is tried every 2000.
  // The result is a multiple of this step, and the earliest window wins a tie.
  const size_t step = std::max<size_t>(1, n / 4);
  double best = -1.0;
  size_t bestAt = 0;
  for (size_t at = 0; at + n <= left.size(); at += step) {
    double e = Energy(left, at, at + n) + Energy(right, at, at + n);
    if (e > best) best = e, bestAt = at;
  }
  return static_cast<float>(bestAt) / static_cast<float>(sampleRate);
}

bool ReadWave(const std::string& path, WaveRecording& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open " + path;
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
    why = path + " is not a wave file (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  auto u16 = [&](size_t at) {
    uint16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  Format f;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string id(bytes.data() + at, 4);
    uint32_t size = u32(at + 4);
    size_t body = at + 8;
    if (id == "fmt " && body + 16 <= bytes.size()) {
      f.tag = u16(body);
      out.channels = u16(body + 2);
      out.sampleRate = static_cast<int>(u32(body + 4));
      f.bits = u16(body + 14);
      if (f.tag == 0xFFFE && body + 26 <= bytes.size()) f.tag = u16(body + 24);  // extensible: the sub-format
    } else if (id == "data") {
      // A writer that was not closed leaves the size at 0 or all ones.
      size_t end = size == 0 || size == 0xFFFFFFFFu ? bytes.size() : std::min(bytes.size(), body + size);
      // The walk ends here, so the format chunk must come first; otherwise tag and bits are still
      // 0 and ReadData refuses.
      return ReadData(bytes, body, end, f, out, why);
    }
    // Chunks are padded to an even length: a size of 5 moves 6 bytes past body.
    at = body + size + (size & 1);
  }
  why = path + " has no data chunk";
  return false;
}

}  // namespace rb
