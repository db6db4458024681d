#include "platform/audio/AudioClip.h"

namespace rb {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

}  // namespace rb
