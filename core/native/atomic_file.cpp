/*
 * Replaces a file by writing the new content to a hidden sibling, flushing it and renaming it over
 * the target. The sibling sits in the target's folder because a rename works only within one
 * filesystem. A TemporaryFile owns it once created, so an early return closes and deletes it,
 * until markRenamed ends that duty.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace tallyhall {
namespace {

std::string osErrorText(int errorNumber) {
  return std::strerror(errorNumber);
}

// Closes the descriptor and removes the temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  int fd() const { return fd_; }
  // fd_ is cleared even when close fails, so the destructor cannot close a number that another
  // thread has since been given.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }
  void markRenamed() { renamed_ = true; }

 private:
  std::string path_;
  int fd_;
  bool renamed_ = false;
};

// For books.enc in process 4120 the first name is .books.enc.tmp-4120-0; the counter keeps
// concurrent calls in one process apart.
std::string temporaryNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter++);
}

}  // namespace

std::optional<std::string> replaceFileAtomically(const fs::path& path, std::string_view content,
                                                 FileAccess access) {
  fs::path target = path;
  std::error_code linkError;
  if (fs::is_symlink(path, linkError)) {
    fs::path resolved = fs::weakly_canonical(path, linkError);
    if (!linkError) target = resolved;
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string temporaryPath = (folder / temporaryNameFor(target)).string();

  const bool ownerOnly = access == FileAccess::OwnerOnly;
  const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        ownerOnly ? 0600 : 0666);
  if (fd < 0) return osErrorText(errno);
  TemporaryFile temporary(temporaryPath, fd);

  struct stat existing;
  if (::stat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return osErrorText(EISDIR);
    // The umask cuts the mode given to open, so the old file's bits are set again explicitly.
    if (!ownerOnly) ::fchmod(fd, existing.st_mode & 07777);
  }
  const char* data = content.data();
  std::size_t left = content.size();
  // write may take only a part: if 4096 of 10000 bytes are taken, 5904 are left for the next
  // round.
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return osErrorText(errno);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) return osErrorText(errno);
  if (temporary.close() != 0) return osErrorText(errno);
  if (::rename(temporaryPath.c_str(), target.c_str()) != 0) return osErrorText(errno);
  temporary.markRenamed();

  // The rename itself reaches the disk with the folder's entry.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new content is already in place, so a failed folder flush is not reported: an error means
  // the old file is untouched.
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return std::nullopt;
}

}  // namespace tallyhall
