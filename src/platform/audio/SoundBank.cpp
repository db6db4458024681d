#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>

#include "platform/audio/SoundSynth.h"

namespace rb {

namespace {

using synth::Attack;
using synth::Decay;
using synth::Fall;
using synth::kTwoPi;
using synth::LowPass;
using synth::MidiHz;
using synth::Noise;
using synth::Svf;
using synth::Track;

constexpr int kRate = SoundBank::kSampleRate;

// A sine table keeps the many oscillators of the music cheap to build.
float Sine(double phase) {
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
WaveTable MakeSaw(int harmonics) {
  WaveTable t{};
  for (size_t i = 0; i < t.size(); ++i)
    for (int k = 1; k <= harmonics; ++k)
      t[i] += 0.6f * std::sin(kTwoPi * static_cast<float>(k * i % 4096) / 4096.0f) / static_cast<float>(k);
  return t;
}
template <int Harmonics>
float Saw(double phase) {
  static const WaveTable table = MakeSaw(Harmonics);
  double frac = phase - std::floor(phase);
  return table[static_cast<size_t>(frac * 4096.0) & 4095];
}

// Loops with noise in them are rendered kSeam longer; the extra piece, which
// follows the loop's last sample naturally, is cross-faded into its start.
constexpr float kSeam = 0.03f;
void Seamless(Track& t, float length) {
  size_t n = static_cast<size_t>(length * kRate);
  size_t blend = t.samples.size() - n;
  for (size_t i = 0; i < blend; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(blend);
    t.samples[i] = t.samples[i] * w + t.samples[n + i] * (1.0f - w);
  }
  t.samples.resize(n);
  t.loop = true;
}

// ---- effects -------------------------------------------------------------------

AudioClipPtr Click() {
  Track t(0.06f, kRate, false);
  Noise noise(11);
  Svf band(3200.0f, 3.0f, kRate);
  for (size_t i = 0; i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    // A bright tick on a short woody knock: reads as a tap on glass, not a beep.
    float tick = band.Band(noise.Next()) * Decay(s, 0.004f);
    float knock = Sine(1900.0 * s) * Decay(s, 0.012f) * 0.6f + Sine(950.0 * s) * Decay(s, 0.02f) * 0.3f;
    t.samples[i] = tick * 1.2f + knock;
  }
  t.Finish(0.8f);
  return std::make_shared<AudioClip>("Click", std::move(t.samples), kRate);
}

AudioClipPtr MachineGun() {
  Track t(0.16f, kRate, false);
  Noise noise(23);
  LowPass body(2600.0f, kRate), crack(9000.0f, kRate);
  for (size_t i = 0; i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    float n = noise.Next();
    float blast = body(n) * Decay(s, 0.03f) * 1.4f;
    float snap = (n - crack(n)) * Decay(s, 0.006f);  // high part of the noise: the muzzle crack
    double thumpHz = 110.0 + 160.0 * Decay(s, 0.01f);
    float thump = Sine(thumpHz * s) * Decay(s, 0.045f);
    float brass = Sine(3400.0 * s) * Decay(s, 0.05f) * 0.05f;  // a faint ring of the action
    t.samples[i] = blast + snap * 0.8f + thump * 0.9f + brass;
  }
  t.Finish(0.9f);
  return std::make_shared<AudioClip>("MachineGun", std::move(t.samples), kRate);
}

AudioClipPtr Cannon() {
  Track t(0.9f, kRate, false);
  Noise noise(31);
  LowPass low(900.0f, kRate), rumble(180.0f, kRate);
  double phase = 0.0;
  for (size_t i = 0; i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    double hz = 38.0 + 95.0 * Decay(s, 0.06f);
    phase += hz / kRate;
    float n = noise.Next();
    float boom = Sine(phase) * Decay(s, 0.25f) * 1.2f;
    float blast = low(n) * Decay(s, 0.08f) * 1.5f;
    float tail = rumble(n) * Decay(s, 0.35f) * 3.0f;
    t.samples[i] = boom + blast + tail;
  }
  t.Finish(0.95f);
  return std::make_shared<AudioClip>("Cannon", std::move(t.samples), kRate);
}

AudioClipPtr Rocket() {
  Track t(1.3f, kRate, false);
  Noise noise(47);
  Svf hiss(1200.0f, 1.5f, kRate);
  LowPass low(400.0f, kRate);
  for (size_t i = 0; i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    float n = noise.Next();
    // The motor's hiss sweeps up as it leaves and fades with distance.
    hiss.Set(900.0f + 2600.0f * (1.0f - Decay(s, 0.35f)));
    float envelope = Attack(s, 0.03f) * Decay(s, 0.5f);
    float roar = hiss.Band(n) * envelope * 1.4f + low(n) * envelope * 1.2f;
    float ignition = n * Decay(s, 0.01f) * 0.7f;
    float flutter = 1.0f + 0.25f * Sine(31.0 * s);
    t.samples[i] = roar * flutter + ignition;
  }
  t.Finish(0.85f);
  return std::make_shared<AudioClip>("Rocket", std::move(t.samples), kRate);
}

AudioClipPtr Explosion() {
  Track t(2.4f, kRate, false);
  Noise noise(59), debris(61);
  LowPass body(1400.0f, kRate), deep(120.0f, kRate), deeper(60.0f, kRate), grit(5000.0f, kRate);
  for (size_t i = 0; i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    float n = noise.Next();
    body.Set(300.0f + 2200.0f * Decay(s, 0.15f), kRate);
    float blast = body(n) * Decay(s, 0.35f) * 2.0f;
    float rumble = deeper(deep(n)) * Decay(s, 0.9f) * 14.0f;
    float crack = n * Decay(s, 0.015f);
    // Falling debris: sparse crackles in the tail.
    float d = debris.Next();
    float crackle = (std::fabs(d) > 0.996f ? d : 0.0f) * grit(n) * Decay(s - 0.2f, 0.6f) * (s > 0.2f ? 6.0f : 0.0f);
    float thump = Sine((30.0 + 50.0 * Decay(s, 0.08f)) * s) * Decay(s, 0.4f);
    t.samples[i] = blast + rumble + crack + crackle + thump;
  }
  t.Finish(0.95f);
  return std::make_shared<AudioClip>("Explosion", std::move(t.samples), kRate);
}

AudioClipPtr EngineLoop() {
  // Every partial completes whole cycles over the loop, so it repeats without a seam.
  const float length = 2.0f;
  Track t(length + kSeam, kRate, false);
  Noise noise(71);
  LowPass grumble(500.0f, kRate);
  const double fire = 36.0;  // cylinder firings per second
  for (size_t i = 0; i < t.samples.size(); ++i) {
    double s = static_cast<double>(i) / kRate;
    float pulse = 0.0f;
    for (int k = 1; k <= 10; ++k) pulse += Sine(fire * k * s) / (1.0f + 0.6f * k) * (k % 2 ? 1.0f : 0.7f);
    float wobble = 1.0f + 0.15f * Sine(3.0 * s);  // a little uneven idle
    float rasp = grumble(noise.Next()) * (0.6f + 0.4f * Sine(fire * s));
    t.samples[i] = pulse * wobble + rasp * 0.8f;
  }
  Seamless(t, length);
  t.Finish(0.7f);
  return std::make_shared<AudioClip>("EngineLoop", std::move(t.samples), kRate);
}

AudioClipPtr RotorLoop() {
  const float length = 1.0f;
  Track t(length + kSeam, kRate, false);
  Noise noise(83);
  Svf chop(700.0f, 1.2f, kRate);
  LowPass hum(150.0f, kRate);
  const int slaps = 14;  // blade passes per second
  for (size_t i = 0; i < t.samples.size(); ++i) {
    double s = static_cast<double>(i) / kRate;
    double beat = s * slaps + 0.5;  // the loop point falls between two slaps
    float sinceSlap = static_cast<float>((beat - std::floor(beat)) / slaps);
    float slap = chop.Band(noise.Next()) * Decay(sinceSlap, 0.018f) * 2.2f;
    float drone = Sine(slaps * 4.0 * s) * 0.25f + Sine(slaps * 2.0 * s) * 0.35f;
    float whine = Sine(slaps * 31.0 * s) * 0.04f;  // the turbine above it
    t.samples[i] = slap + drone + hum(noise.Next()) * 0.6f + whine;
  }
  Seamless(t, length);
  t.Finish(0.75f);
  return std::make_shared<AudioClip>("RotorLoop", std::move(t.samples), kRate);
}

AudioClipPtr Transformation() {
  Track t(1.6f, kRate, false);
  Noise noise(97);
  Svf servo(600.0f, 4.0f, kRate);
  LowPass metal(4000.0f, kRate);
  double phase = 0.0;
  for (size_t i = 0; i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    // A servo whine climbing as the panels fold, with a wobble of gears.
    double hz = 140.0 + 520.0 * std::min(s / 1.2f, 1.0f) + 12.0 * Sine(9.0 * s);
    phase += hz / kRate;
    float whine = servo.Low(Saw<12>(phase)) * (s < 1.25f ? Attack(s, 0.08f) : Decay(s - 1.25f, 0.05f));
    t.samples[i] = whine * 0.8f;
  }
  // Clanks of parts locking into place.
  for (float at : {0.05f, 0.45f, 0.85f, 1.3f}) {
    long start = t.At(at);
    for (long k = 0; k < t.At(0.25f); ++k) {
      float s = static_cast<float>(k) / kRate;
      float n = metal(noise.Next());
      float ring = Sine(1230.0 * s) * 0.5f + Sine(1870.0 * s) * 0.35f + Sine(2710.0 * s) * 0.2f;
      t.Add(start + k, (ring * Decay(s, 0.06f) + n * Decay(s, 0.01f) * 1.5f) * (at > 1.2f ? 1.4f : 1.0f));
    }
  }
  t.Finish(0.85f);
  return std::make_shared<AudioClip>("Transformation", std::move(t.samples), kRate);
}

AudioClipPtr Footstep() {
  Track t(0.22f, kRate, false);
  Noise noise(101);
  LowPass thud(300.0f, kRate);
  Svf grit(2500.0f, 0.9f, kRate);
  for (size_t i = 0; i < t.samples.size(); ++i) {
    float s = static_cast<float>(i) / kRate;
    float n = noise.Next();
    // A heavy metal foot: a low thud, a scrape of grit and a dull clang.
    float low = Sine((55.0 + 40.0 * Decay(s, 0.02f)) * s) * Decay(s, 0.06f);
    float body = thud(n) * Decay(s, 0.05f) * 3.0f;
    float scrape = grit.Band(n) * Decay(s, 0.02f) * 0.5f;
    float clang = (Sine(420.0 * s) + Sine(690.0 * s) * 0.6f) * Decay(s, 0.04f) * 0.15f;
    t.samples[i] = low + body + scrape + clang;
  }
  t.Finish(0.8f);
  return std::make_shared<AudioClip>("Footstep", std::move(t.samples), kRate);
}

// ---- music ---------------------------------------------------------------------

struct Chord {
  int root;                 // MIDI note of the bass root
  std::array<int, 3> tones;  // MIDI notes of the chord
};

// Warm pad: detuned saws through a soft low-pass, slow in and out.
void Pad(Track& t, float start, float length, const Chord& c, float level, float brightness) {
  long from = t.At(start), count = t.At(length + 0.4f);
  for (int tone : c.tones) {
    for (float detune : {-0.08f, 0.08f}) {
      double hz = MidiHz(static_cast<float>(tone) + detune);
      LowPass soft(brightness, t.rate);
      Fall release(0.12f, t.rate);
      for (long k = 0; k < count; ++k) {
        float s = static_cast<float>(k) / t.rate;
        float env = Attack(s, 0.25f) * (s > length ? release.Next() : 1.0f);
        t.Add(from + k, soft(Saw<6>(hz * s)) * env * level);
      }
    }
  }
}

void Bass(Track& t, float start, float length, int note, float level, bool gritty) {
  double hz = MidiHz(static_cast<float>(note));
  long from = t.At(start), count = t.At(length + 0.05f);
  LowPass tone(gritty ? 900.0f : 500.0f, t.rate);
  Fall body(gritty ? 0.25f : 0.4f, t.rate), release(0.02f, t.rate);
  for (long k = 0; k < count; ++k) {
    float s = static_cast<float>(k) / t.rate;
    float env = Attack(s, 0.005f) * body.Next() * (s > length ? release.Next() : 1.0f);
    float wave = gritty ? Saw<8>(hz * s) : Sine(hz * s) + 0.3f * Sine(2.0 * hz * s);
    t.Add(from + k, tone(wave) * env * level);
  }
}

// A bell-like pluck for arpeggios and leads.
void Pluck(Track& t, float start, int note, float level, float decay) {
  double hz = MidiHz(static_cast<float>(note));
  long from = t.At(start), count = t.At(decay * 5.0f);
  Fall body(decay, t.rate), second(decay * 0.5f, t.rate), third(decay * 0.3f, t.rate);
  for (long k = 0; k < count; ++k) {
    float s = static_cast<float>(k) / t.rate;
    float v = Sine(hz * s) * body.Next() + 0.35f * Sine(2.0 * hz * s) * second.Next() +
              0.12f * Sine(3.0 * hz * s) * third.Next();
    t.Add(from + k, v * Attack(s, 0.003f) * level);
  }
}

void Kick(Track& t, float start, float level) {
  long from = t.At(start);
  double phase = 0.0;
  Fall sweep(0.03f, t.rate), body(0.12f, t.rate);
  for (long k = 0; k < t.At(0.35f); ++k) {
    phase += (45.0 + 110.0 * sweep.Next()) / t.rate;
    t.Add(from + k, Sine(phase) * body.Next() * level);
  }
}

void Snare(Track& t, float start, float level, Noise& noise) {
  long from = t.At(start);
  Svf band(1800.0f, 0.8f, t.rate);
  Fall rattle(0.06f, t.rate), tone(0.03f, t.rate);
  for (long k = 0; k < t.At(0.25f); ++k) {
    float s = static_cast<float>(k) / t.rate;
    float v = band.Band(noise.Next()) * rattle.Next() * 1.5f + Sine(190.0 * s) * tone.Next() * 0.6f;
    t.Add(from + k, v * level);
  }
}

void Hat(Track& t, float start, float level, float decay, Noise& noise) {
  long from = t.At(start);
  LowPass low(6000.0f, t.rate);
  Fall fall(decay, t.rate);
  for (long k = 0; k < t.At(decay * 6.0f); ++k) {
    float n = noise.Next();
    t.Add(from + k, (n - low(n)) * fall.Next() * level);
  }
}

// Relaxed and bright: I - vi - IV - V in C at 100 beats a minute, twice.
AudioClipPtr MenuMusic() {
  const float beat = 60.0f / 100.0f, bar = 4.0f * beat;
  const std::array<Chord, 4> chords = {{{36, {60, 64, 67}}, {33, {57, 60, 64}}, {29, {53, 57, 60}}, {31, {55, 59, 62}}}};
  Track t(8.0f * bar, kRate, true);
  Noise noise(211);
  for (int b = 0; b < 8; ++b) {
    const Chord& c = chords[static_cast<size_t>(b % 4)];
    float at = b * bar;
    Pad(t, at, bar - 0.1f, c, 0.05f, 1800.0f);
    Bass(t, at, beat * 1.5f, c.root, 0.5f, false);
    Bass(t, at + beat * 2.0f, beat, c.root, 0.45f, false);
    Bass(t, at + beat * 3.5f, beat * 0.5f, c.root + 12, 0.35f, false);
    // Arpeggio up and down the chord in eighths, an octave above.
    static const int kPattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
      int note = c.tones[static_cast<size_t>(kPattern[e])] + 12;
      Pluck(t, at + e * beat * 0.5f, note, e % 2 ? 0.12f : 0.16f, 0.22f);
    }
    for (int q = 0; q < 4; ++q) {
      if (q % 2 == 0) Kick(t, at + q * beat, 0.55f);
      if (b >= 4 && q % 2 == 1) Snare(t, at + q * beat, 0.18f, noise);
      Hat(t, at + q * beat + beat * 0.5f, 0.12f, 0.03f, noise);
    }
  }
  t.Finish(0.7f);
  return std::make_shared<AudioClip>("MenuMusic", std::move(t.samples), kRate);
}

// Driving: i - VI - III - VII in A minor at 140 beats a minute, twice, with
// an eighth-note bass, four-on-the-floor drums and a lead riff.
AudioClipPtr MissionMusic() {
  const float beat = 60.0f / 140.0f, bar = 4.0f * beat;
  const std::array<Chord, 4> chords = {{{33, {57, 60, 64}}, {29, {53, 57, 60}}, {36, {55, 60, 64}}, {31, {55, 59, 62}}}};
  Track t(8.0f * bar, kRate, true);
  Noise noise(307);
  static const int kRiff[16] = {0, -1, 7, 0, -1, 10, 7, -1, 12, -1, 10, 7, -1, 5, 7, -1};
  for (int b = 0; b < 8; ++b) {
    const Chord& c = chords[static_cast<size_t>(b % 4)];
    float at = b * bar;
    Pad(t, at, bar - 0.05f, c, 0.035f, 1200.0f);
    for (int e = 0; e < 8; ++e) Bass(t, at + e * beat * 0.5f, beat * 0.4f, c.root + (e == 7 ? 12 : 0), 0.35f, true);
    for (int q = 0; q < 4; ++q) {
      Kick(t, at + q * beat, 0.7f);
      if (q % 2 == 1) Snare(t, at + q * beat, 0.35f, noise);
    }
    for (int s = 0; s < 16; ++s) Hat(t, at + s * beat * 0.25f, s % 4 == 2 ? 0.16f : 0.08f, 0.02f, noise);
    if (b >= 4) {
      for (int s = 0; s < 16; ++s)
        if (kRiff[s] >= 0) Pluck(t, at + s * beat * 0.25f, c.root + 36 + kRiff[s], 0.14f, 0.12f);
    }
  }
  t.Finish(0.72f);
  return std::make_shared<AudioClip>("MissionMusic", std::move(t.samples), kRate);
}

// ---- the bank ------------------------------------------------------------------

using Recipe = AudioClipPtr (*)();
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"Click", &Click},           {"MachineGun", &MachineGun},
      {"Cannon", &Cannon},         {"Rocket", &Rocket},
      {"Explosion", &Explosion},   {"EngineLoop", &EngineLoop},
      {"RotorLoop", &RotorLoop},   {"Transformation", &Transformation},
      {"Footstep", &Footstep},     {"MenuMusic", &MenuMusic},
      {"MissionMusic", &MissionMusic},
  };
  return recipes;
}

std::mutex gBankMutex;
std::map<std::string, AudioClipPtr, std::less<>> gBank;

}  // namespace

AudioClipPtr SoundBank::Get(std::string_view name) {
  auto recipe = Recipes().find(name);
  if (recipe == Recipes().end()) return nullptr;
  std::lock_guard lock(gBankMutex);
  auto it = gBank.find(name);
  if (it != gBank.end()) return it->second;
  AudioClipPtr clip = recipe->second();
  gBank.emplace(std::string(name), clip);
  return clip;
}

void SoundBank::Preload() {
  // The recipes share nothing but read-only tables, so they build side by
  // side; start-up waits for the longest one (a music loop), not the sum.
  std::vector<std::pair<std::string, std::future<AudioClipPtr>>> jobs;
  {
    std::lock_guard lock(gBankMutex);
    for (const auto& [name, recipe] : Recipes())
      if (!gBank.count(name)) jobs.emplace_back(name, std::async(std::launch::async, recipe));
  }
  for (auto& [name, job] : jobs) {
    AudioClipPtr clip = job.get();
    std::lock_guard lock(gBankMutex);
    gBank.emplace(name, std::move(clip));
  }
}

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : Recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

}  // namespace rb
