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
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioVoices.h"

namespace rb {

namespace {

struct BufferEntry {
  std::weak_ptr<const AudioClip> clip;
  ALuint buffer = 0;
};

struct DeviceState {
  AudioBackend backend = AudioBackend::Auto;
  bool attempted = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool floatFormat = false;
  std::string name = "null";
  std::unordered_map<const AudioClip*, BufferEntry> buffers;
  std::unordered_map<uint32_t, ALuint> voices;
  std::vector<ALuint> idleSources;
  uint32_t nextVoice = 1;
};

DeviceState& D() {
  static DeviceState state;
  return state;
}

// Our world is left-handed with +Z forward; OpenAL's is right-handed.
void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// OpenAL's wave driver writes the mix to the file its configuration names.
// A run with ALSOFT_DRIVERS=wave and no configuration of its own gets one that
// points at ROTORBUS_WAVE_FILE. OpenAL reads its configuration once, at its
// first call, so this has to happen before the first device is opened.
void PrepareWaveDriver() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  if (!drivers || !std::strstr(drivers, "wave") || std::getenv("ALSOFT_CONF")) return;
  const char* file = std::getenv("ROTORBUS_WAVE_FILE");
  if (!file || !*file) {
    std::fprintf(stderr,
                 "rotorbus: ALSOFT_DRIVERS=wave needs an output file: set ROTORBUS_WAVE_FILE=<path.wav> "
                 "(or ALSOFT_CONF to a configuration with [wave] file=<path.wav>)\n");
    return;
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / ("rotorbus-openal-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path conf = dir / "alsoft.conf";
  std::ofstream out(conf);
  out << "[wave]\nfile = " << file << "\n";
  if (!out) {
    std::fprintf(stderr, "rotorbus: could not write the OpenAL configuration %s for the wave driver\n",
                 conf.c_str());
    return;
  }
  out.close();
  setenv("ALSOFT_CONF", conf.c_str(), 1);
}

bool TryOpen() {
  PrepareWaveDriver();
  DeviceState& d = D();
  d.device = alcOpenDevice(nullptr);
  if (!d.device) return false;
  d.context = alcCreateContext(d.device, nullptr);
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
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, 1.0f);  // the listener volume is applied per source
  return true;
}

ALuint BufferFor(const AudioClipPtr& clip) {
  DeviceState& d = D();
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
  if (it != d.buffers.end()) return it->second.buffer;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& s = clip->samples();
  if (d.floatFormat) {
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size() * sizeof(float)),
                 clip->sampleRate());
  } else {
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
  d.buffers[clip.get()] = {clip, buffer};
  return buffer;
}

void Apply(ALuint src, const audio::VoiceParams& p) {
  alSourcef(src, AL_GAIN, std::max(p.gain, 0.0f));
  alSourcef(src, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
  alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  if (p.spatial) {
    ALfloat pos[3];
    ToAl(p.position, pos);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(src, AL_POSITION, pos);
    alSourcef(src, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
    alSourcef(src, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    const ALfloat origin[3] = {0, 0, 0};
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(src, AL_POSITION, origin);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

}  // namespace

void AudioDevice::SetBackend(AudioBackend backend) {
  Close();
  D().backend = backend;
}

AudioBackend AudioDevice::BackendForHeadless() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return drivers && *drivers ? AudioBackend::OpenAL : AudioBackend::Null;
}

bool AudioDevice::Open() {
  DeviceState& d = D();
  if (d.attempted) return d.device != nullptr;
  d.attempted = true;
  if (d.backend == AudioBackend::Null) return false;
  if (!TryOpen()) {
    std::fprintf(stderr, "rotorbus: no audio output device could be opened; sound is off for this run\n");
    return false;
  }
  return true;
}

void AudioDevice::Close() {
  DeviceState& d = D();
  if (d.device) {
    for (auto& [id, src] : d.voices) {
      alSourceStop(src);
      alDeleteSources(1, &src);
    }
    for (ALuint src : d.idleSources) alDeleteSources(1, &src);
    for (auto& [clip, entry] : d.buffers) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
  }
  d.voices.clear();
  d.idleSources.clear();
  d.buffers.clear();
  d.device = nullptr;
  d.context = nullptr;
  d.attempted = false;
  d.name = "null";
}

bool AudioDevice::isNull() { return !Open(); }
std::string AudioDevice::deviceName() {
  Open();
  return D().name;
}

namespace audio {

bool DeviceOpen() { return AudioDevice::Open(); }

uint32_t StartVoice(const AudioClipPtr& clip, const VoiceParams& params) {
  if (!clip || clip->samples().empty() || !AudioDevice::Open()) return 0;
  DeviceState& d = D();
  ALuint buffer = BufferFor(clip);
  if (!buffer) return 0;
  ALuint src = 0;
  if (!d.idleSources.empty()) {
    src = d.idleSources.back();
    d.idleSources.pop_back();
  } else {
    alGetError();
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this one stays silent
  }
  alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(src, params);
  alSourcePlay(src);
  uint32_t id = d.nextVoice++;
  d.voices[id] = src;
  return id;
}

void UpdateVoice(uint32_t voice, const VoiceParams& params) {
  auto it = D().voices.find(voice);
  if (it != D().voices.end()) Apply(it->second, params);
}

void StopVoice(uint32_t voice) {
  DeviceState& d = D();
  auto it = d.voices.find(voice);
  if (it == d.voices.end()) return;
  alSourceStop(it->second);
  alSourcei(it->second, AL_BUFFER, 0);
  d.idleSources.push_back(it->second);
  d.voices.erase(it);
}

void SetListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) {
  if (!D().device) return;
  ALfloat pos[3], orient[6];
  ToAl(position, pos);
  ToAl(forward, orient);
  ToAl(up, orient + 3);
  alListenerfv(AL_POSITION, pos);
  alListenerfv(AL_ORIENTATION, orient);
}

}  // namespace audio
}  // namespace rb
