#pragma once
// The sound output behind the sources. OpenAL Soft is opened on first use; when
// no device opens (headless machines, CI) the null device takes over: sources
// keep their timing and the record, nothing is heard and nothing fails.
// The headless runner chooses Null unless ALSOFT_DRIVERS asks for a driver (the
// "wave" driver writes the mix to a file): see BackendForHeadless(). With
// ALSOFT_DRIVERS=wave and no ALSOFT_CONF, the mix goes to ROTORBUS_WAVE_FILE.

#include <cstdint>
#include <string>

namespace rb {

enum class AudioBackend { Auto, Null, OpenAL };

class AudioDevice {
 public:
  // Takes effect at the next open; closes an open device.
  static void SetBackend(AudioBackend backend);
  static AudioBackend BackendForHeadless();
  // Opens the device now if it is not open yet; true when real output is used.
  static bool Open();
  static void Close();
  static bool isNull();
  // Name of the opened device, or "null".
  static std::string deviceName();
};

}  // namespace rb
