/*
 * Picks the folder for saved data and makes it ready. ChooseDataFolder only decides, with the
 * first usable source winning; PrepareDataFolder then makes the path absolute, creates the folder
 * and tests that it can be written, throwing StorageError when creation or the test fails.
 */
#include "platform/storage/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/storage/StorageError.h"

namespace rb {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // With HOME unset or empty, the user database may still know the home folder.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::string ChooseDataFolder(const std::string& explicitFolder) {
  if (!explicitFolder.empty()) return explicitFolder;
  if (std::string env = Env("ROTORBUS_DATA_DIR"); !env.empty()) return env;
  // A relative XDG_DATA_HOME is passed over, since it would move with the working directory.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/rotorbus";
  std::string home = HomeFolder();
  if (home.empty()) throw StorageError("", "no data folder: HOME is not set; pass --data-dir DIR");
  return home + "/.local/share/rotorbus";
}

std::string PrepareDataFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(folder, ec);
  if (ec) path = folder;
  std::string name = path.lexically_normal().string();
  // Normalising keeps a trailing slash: /srv/bus/ becomes /srv/bus here, while the root / stays.
  if (name.size() > 1 && name.back() == '/') name.pop_back();

  fs::create_directories(name, ec);
  if (ec || !fs::is_directory(name))
    throw StorageError(name, "cannot create the data folder " + name + ": " +
                                 (ec ? ec.message() : std::string("a file of that name is in the way")));

  // Permission bits do not say it all (read-only mounts, root): try a file.
  std::string probe = name + "/.write-test-" + std::to_string(getpid());
  // O_EXCL makes the open fail if the name exists, so the unlink below removes only a file made
  // here.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    // Saved first, as building the message may change errno.
    int err = errno;
    throw StorageError(name, "the data folder " + name + " is not writable: " + std::strerror(err));
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return name;
}

}  // namespace rb
