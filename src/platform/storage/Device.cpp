/*
 * Keeps the process-wide device settings in one static struct that the static methods read and
 * write, so nothing has to be constructed first. The memory size comes from the override if one is
 * set, otherwise from a single measurement of the system. OpenURL goes on only if IsOpenableURL
 * accepts the address; it then remembers it, and hands it to SDL only when desktop opening is
 * switched on.
 */
#include "platform/storage/Device.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace rb {

namespace {

struct DeviceState {
  int memoryOverride = 0;
  bool keepAwake = false;
  bool quit = false;
  bool desktopURLs = false;
  std::string lastURL;
  GraphicsRenderer renderer = GraphicsRenderer::Unknown;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

int ReadSystemMemoryMB() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string label;
    long long kb = 0;
    // Lines whose second field is not a number fail the extraction and are skipped. The value is
    // in kB, so "MemTotal: 16384000 kB" gives 16000.
    if (fields >> label >> kb && label == "MemTotal:") return static_cast<int>(kb / 1024);
  }
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  return 0;
}

// Only text is lowered, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

int Device::SystemMemoryMB() {
  if (State().memoryOverride > 0) return State().memoryOverride;
  // Measured once and kept; the override is tested first, so it can be set or removed at any time.
  static const int measured = ReadSystemMemoryMB();
  return measured;
}

void Device::OverrideSystemMemoryMB(int mb) { State().memoryOverride = mb > 0 ? mb : 0; }

void Device::SetKeepScreenAwake(bool awake) {
  State().keepAwake = awake;
  // Before SDL video is up only the flag changes and SDL is not told.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (awake)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}

bool Device::keepScreenAwake() { return State().keepAwake; }

void Device::Quit() { State().quit = true; }
bool Device::quitRequested() { return State().quit; }
void Device::ClearQuit() { State().quit = false; }

bool Device::IsOpenableURL(std::string_view url) {
  constexpr size_t kMaxLength = 2048;
  if (url.size() > kMaxLength) return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  if (size_t colon = host.rfind(':'); colon != std::string_view::npos && host.find(']') == std::string_view::npos)
    host = host.substr(0, colon);
  return !host.empty() && host.front() != '.' && host.front() != '-';
}

bool Device::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) return false;
  // The copy gives SDL the terminated string that a string_view does not promise.
  State().lastURL = std::string(url);
  // SDL starts the desktop's handler directly with the address as its argument.
  if (State().desktopURLs) return SDL_OpenURL(State().lastURL.c_str()) == 0;
  return true;
}

void Device::SetOpensURLsOnDesktop(bool desktop) { State().desktopURLs = desktop; }
const std::string& Device::lastOpenedURL() { return State().lastURL; }

GraphicsRenderer Device::graphicsRenderer() { return State().renderer; }
void Device::SetGraphicsRenderer(GraphicsRenderer renderer) { State().renderer = renderer; }

}  // namespace rb
