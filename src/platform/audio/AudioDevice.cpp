/*
 * Opens and closes the process's OpenAL output and turns clips into device buffers for the voice
 * code. Its state sits in one DeviceState, which the voices and the master gain use too. Open()
 * makes a single attempt, and the outcome, good or bad, stands until Close() resets it.
 * BufferFor() needs an open device with a current context.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioDeviceState.h"
#include "platform/core/Log.h"

namespace rb {

namespace audio {

DeviceState& Device() {
  static DeviceState state;
  return state;
}

// The cache is keyed by clip address, which a later clip may reuse, so expired entries go before
// the lookup. OpenAL won't delete a buffer still attached to a source: whoever plays a clip has to
// hold it until its voice is stopped, as AudioSource does.
ALuint BufferFor(const AudioClipPtr& clip, std::shared_ptr<const ClipEnvelope>& envelope) {
  DeviceState& d = Device();
  // Drop buffers of clips nobody holds any more.
  for (auto it = d.buffers.begin(); it != d.buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = d.buffers.erase(it);
    } else {
      ++it;
    }
  }
  auto it = d.buffers.find(clip.get());
  if (it != d.buffers.end()) {
    envelope = it->second.envelope;
    return it->second.buffer;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& s = clip->samples();
  if (d.floatFormat) {
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size() * sizeof(float)),
                 clip->sampleRate());
  } else {
    // Clamping keeps a sample of 1.2 from overflowing 16 bits: it becomes 32767, while 0.5 gives
    // 16383.5 and rounds to 16384.
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
      pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->sampleRate());
  }
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  envelope = std::make_shared<ClipEnvelope>(*clip);
  d.buffers[clip.get()] = {clip, buffer, envelope};
  return buffer;
}

}  // namespace audio

namespace {

using audio::DeviceState;
// OpenAL's wave driver writes the mix to the file its configuration names.
// A run with ALSOFT_DRIVERS=wave and no configuration of its own gets one that
// points at ROTORBUS_WAVE_FILE. OpenAL reads its configuration once, at its
// first call, so this has to happen before the first device is opened.
void PrepareWaveDriver() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // The name may sit in a list such as "pulse,wave"; a configuration the user has already set
  // wins.
  if (!drivers || !std::strstr(drivers, "wave") || std::getenv("ALSOFT_CONF")) return;
  const char* file = std::getenv("ROTORBUS_WAVE_FILE");
  if (!file || !*file) {
    log::Warning(
        "ALSOFT_DRIVERS=wave needs an output file: set ROTORBUS_WAVE_FILE=<path.wav> "
        "(or ALSOFT_CONF to a configuration with [wave] file=<path.wav>)");
    return;
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec) /
                              ("rotorbus-openal-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path conf = dir / "alsoft.conf";
  std::ofstream out(conf);
  out << "[wave]\nfile = " << file << "\n";
  if (!out) {
    log::Warning("could not write the OpenAL configuration " + conf.string() + " for the wave driver");
    return;
  }
  out.close();
  setenv("ALSOFT_CONF", conf.c_str(), 1);
}

bool TryOpen() {
  PrepareWaveDriver();
  DeviceState& d = audio::Device();
  d.device = alcOpenDevice(nullptr);
  if (!d.device) return false;
  // OpenAL's output limiter keeps the last word on peaks; our master stage
  // works in front of it so that it has nothing to do.
  const ALCint limiter[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  bool hasLimiter = alcIsExtensionPresent(d.device, "ALC_SOFT_output_limiter") == ALC_TRUE;
  d.context = alcCreateContext(d.device, hasLimiter ? limiter : nullptr);
  // A half-opened device is undone completely, because Open() and the voice code take a non-null
  // device to mean that output works.
  if (!d.context || !alcMakeContextCurrent(d.context)) {
    if (d.context) alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    d.context = nullptr;
    d.device = nullptr;
    return false;
  }
  const ALCchar* name = alcGetString(d.device, ALC_DEVICE_SPECIFIER);
  d.name = name ? name : "OpenAL";
  d.floatFormat = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  // The master stage estimates loudness with this same model: a source with a minimum distance of
  // 1, heard from 4 away, keeps a quarter of its gain.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, 1.0f);  // the master stage's gain; the listener volume is applied per source
  d.master.Reset();
  return true;
}

}  // namespace

// Closing clears the remembered attempt; otherwise Open() would go on returning the old backend's
// outcome.
void AudioDevice::SetBackend(AudioBackend backend) {
  Close();
  audio::Device().backend = backend;
}

AudioBackend AudioDevice::BackendForHeadless() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return drivers && *drivers ? AudioBackend::OpenAL : AudioBackend::Null;
}

bool AudioDevice::Open() {
  DeviceState& d = audio::Device();
  if (d.attempted) return d.device != nullptr;
  // Set before trying, so a missing device costs one attempt and one warning rather than one per
  // sound.
  d.attempted = true;
  if (d.backend == AudioBackend::Null) return false;
  if (!TryOpen()) {
    log::Warning("no audio output device could be opened; sound is off for this run");
    return false;
  }
  return true;
}

// Sources go before the buffers they may hold, and the context is released before it is destroyed.
// nextVoice keeps counting, so an id from before the close finds no voice instead of hitting a new
// one.
void AudioDevice::Close() {
  DeviceState& d = audio::Device();
  if (d.device) {
    audio::DropVoices();
    for (ALuint src : d.idleSources) alDeleteSources(1, &src);
    for (auto& [clip, entry] : d.buffers) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
  }
  d.voices.clear();
  d.idleSources.clear();
  d.master.Reset();
  d.buffers.clear();
  d.device = nullptr;
  d.context = nullptr;
  d.attempted = false;
  d.name = "null";
}

bool AudioDevice::isNull() { return !Open(); }
std::string AudioDevice::deviceName() {
  Open();
  return audio::Device().name;
}

}  // namespace rb
