#pragma once
// Raised when the data folder cannot be used at all (it cannot be created or
// written, or the disk refuses the store). The app prints what() and exits 2.

#include <stdexcept>
#include <string>

namespace rb {

class StorageError : public std::runtime_error {
 public:
  StorageError(std::string path, const std::string& message) : std::runtime_error(message), path_(std::move(path)) {}
  // The folder or file the error is about.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace rb
