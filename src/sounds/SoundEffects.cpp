// The game's sound effects, each synthesised from noise, tones and envelopes.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundSynth.h"
#include "sounds/GameSounds.h"

namespace rb::sounds {

namespace {

// Oscillators, filters, envelopes and the track they mix into.
using namespace synth;

constexpr int kRate = SoundBank::kSampleRate;

Samples Click() {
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
  return std::move(t.samples);
}

Samples MachineGun() {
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
  return std::move(t.samples);
}

Samples Cannon() {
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
  return std::move(t.samples);
}

Samples Rocket() {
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
  return std::move(t.samples);
}

Samples Explosion() {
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
  return std::move(t.samples);
}

Samples EngineLoop() {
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
  return std::move(t.samples);
}

Samples RotorLoop() {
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
  return std::move(t.samples);
}

Samples Transformation() {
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
  return std::move(t.samples);
}

Samples Footstep() {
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
  return std::move(t.samples);
}

// A low-health warning: two quick falling blips a fifth apart, clean and
// high, so it cuts through the engine, the guns and the music without
// sounding like any of them.
Samples LowHealthWarning() {
  Track t(0.32f, kRate, false);
  const float starts[] = {0.0f, 0.14f};
  const double pitches[] = {1318.5, 880.0};  // E6, A5
  for (int b = 0; b < 2; ++b) {
    long first = t.At(starts[b]);
    long length = t.At(0.12f);
    for (long i = 0; i < length; ++i) {
      float s = static_cast<float>(i) / kRate;
      float envelope = Attack(s, 0.004f) * Decay(s, 0.05f);
      double hz = pitches[b];
      t.Add(first + i, (Sine(hz * s) + 0.25f * Sine(hz * 2.0 * s)) * envelope);
    }
  }
  t.Finish(0.6f);
  return std::move(t.samples);
}

}  // namespace

// Every sound effect of the bank, by the name the game asks for. A new sound is a
// function above and a line here.
const std::vector<Recipe>& EffectRecipes() {
  static const std::vector<Recipe> recipes = {
      {"Click", &Click},         {"MachineGun", &MachineGun},
      {"Cannon", &Cannon},       {"Rocket", &Rocket},
      {"Explosion", &Explosion}, {"EngineLoop", &EngineLoop},
      {"RotorLoop", &RotorLoop}, {"Transformation", &Transformation},
      {"Footstep", &Footstep},   {"LowHealthWarning", &LowHealthWarning},
  };
  return recipes;
}

}  // namespace rb::sounds
