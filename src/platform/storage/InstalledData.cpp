/*
 * Builds the ordered list of folders that may hold the program's read-only data and looks a file
 * up in it. DataSearchFolders climbs from the executable's folder, then adds the XDG folders;
 * FindDataFile takes the first match, so earlier folders win.
 */
#include "platform/storage/InstalledData.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace rb {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

std::vector<std::string> DataSearchFolders(const std::string& app) {
  std::vector<std::string> folders;
  std::string exeFolder = ExecutableFolder();
  if (!exeFolder.empty()) {
    // The nearest one only: a build folder inside an installed prefix must
    // not take the installed data.
    std::error_code ec;
    // From /opt/rb/bin with app x this tries /opt/rb/bin/share/x, then /opt/rb/share/x, and so on;
    // the root itself is tried before the loop ends.
    for (fs::path at = exeFolder;; at = at.parent_path()) {
      fs::path candidate = at / "share" / app;
      if (fs::is_directory(candidate, ec)) {
        folders.push_back(candidate.string());
        break;
      }
      if (at == at.root_path() || at.parent_path() == at) break;
    }
  }
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  std::stringstream in(list);
  for (std::string dir; std::getline(in, dir, ':');) {
    // XDG data folders are absolute paths; a relative entry is skipped.
    if (dir.empty() || dir.front() != '/') continue;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Added without checking that it exists; FindDataFile passes over folders that lack the file.
    folders.push_back(dir + "/" + app);
  }
  return folders;
}

std::string FindDataFile(const std::vector<std::string>& folders, const std::string& name) {
  std::error_code ec;
  for (const std::string& folder : folders) {
    // name must be relative, since joining an absolute path would drop the folder.
    fs::path path = fs::path(folder) / name;
    if (fs::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

}  // namespace rb
