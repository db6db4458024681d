// The two music loops: a pad, a bass, plucked arpeggios and drums, mixed into a
// buffer that wraps, so each loop ends where it begins.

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

struct Chord {
  int root;                  // MIDI note of the bass root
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
Samples MenuMusic() {
  const float beat = 60.0f / 100.0f, bar = 4.0f * beat;
  const std::array<Chord, 4> chords = {
      {{36, {60, 64, 67}}, {33, {57, 60, 64}}, {29, {53, 57, 60}}, {31, {55, 59, 62}}}};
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
  return std::move(t.samples);
}

// Driving: i - VI - III - VII in A minor at 140 beats a minute, twice, with
// an eighth-note bass, four-on-the-floor drums and a lead riff.
Samples MissionMusic() {
  const float beat = 60.0f / 140.0f, bar = 4.0f * beat;
  const std::array<Chord, 4> chords = {
      {{33, {57, 60, 64}}, {29, {53, 57, 60}}, {36, {55, 60, 64}}, {31, {55, 59, 62}}}};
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
  return std::move(t.samples);
}

}  // namespace

// Every piece of music of the bank, by the name the game asks for. A new sound is a
// function above and a line here.
const std::vector<Recipe>& MusicRecipes() {
  static const std::vector<Recipe> recipes = {
      {"MenuMusic", &MenuMusic},
      {"MissionMusic", &MissionMusic},
  };
  return recipes;
}

}  // namespace rb::sounds
