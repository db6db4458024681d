#pragma once
// An advisory lock on a file in a folder, held while the object lives: the
// preference store takes one so that a second process on the same data
// folder is refused at once instead of losing the first one's writes (the
// store answers reads from memory). The lock goes with the process, so a
// crash never leaves the folder locked.

#include <string>

namespace rb {

class FolderLock {
 public:
  // Locks folder/fileName (created if missing; the current process id is
  // written into it for the message another process gives). Throws
  // StorageError naming the folder and the process that holds it.
  FolderLock(const std::string& folder, const std::string& fileName);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace rb
