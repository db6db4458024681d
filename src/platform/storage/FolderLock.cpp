/*
 * Opens or creates the lock file, takes an exclusive flock on it without waiting, then records the
 * process id in it. The lock decides who owns the folder, not the file's existence or text; the
 * text only feeds the message a refused process builds through HolderOf. The destructor leaves the
 * file in place.
 */
#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/StorageError.h"

namespace rb {

namespace {

// The process id the holder wrote, or "" when it cannot be read.
std::string HolderOf(int fd) {
  char text[32] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string pid(text, static_cast<size_t>(n));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, const std::string& fileName) {
  std::string path = folder + "/" + fileName;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    int err = errno;
    throw StorageError(folder, "cannot lock the data folder " + folder + ": " + path + ": " + std::strerror(err));
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    // Read before the descriptor is closed, and only when another holder is the cause.
    std::string holder = err == EWOULDBLOCK ? HolderOf(fd_) : std::string();
    ::close(fd_);
    fd_ = -1;
    if (err != EWOULDBLOCK)
      throw StorageError(folder, "cannot lock the data folder " + folder + ": " + std::strerror(err));
    throw StorageError(folder, "the data folder " + folder + " is in use by another copy of the program" +
                                   (holder.empty() ? std::string() : " (process " + holder + ")") +
                                   "; close it first, or give this one a folder of its own with --data-dir");
  }
  std::string pid = std::to_string(getpid()) + "\n";
  // Truncating first keeps old digits out: 123 written over 98765 would leave a stray 5 on a
  // second line. A failure here costs only the id in the message, not the lock.
  if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, pid.data(), pid.size(), 0);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace rb
