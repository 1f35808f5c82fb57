#include "engine/storage/DataFiles.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(int error) { return std::system_category().message(error); }

std::string Failure(std::string_view what, const fs::path& path, int error) {
  return Concat(what, ' ', path.string(), ": ", ErrnoText(error));
}

// Closes the descriptor when the scope ends unless it was released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int Get() const { return fd_; }
  // Closes now and reports the error close gives (on some file systems the write error).
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

template <class Container>
std::string ReadInto(const fs::path& path, Container& out) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return Failure("Cannot open", path, errno);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return Failure("Cannot inspect", path, errno);
  if (S_ISDIR(info.st_mode)) return Concat("Cannot read ", path.string(), ": it is a folder");
  out.clear();
  if (S_ISREG(info.st_mode)) out.reserve(static_cast<std::size_t>(info.st_size));
  // Read to the end rather than trusting the size: the file may grow or shrink meanwhile.
  char buffer[64 * 1024];
  while (true) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure("Cannot read", path, errno);
    }
    if (got == 0) break;
    out.insert(out.end(), buffer, buffer + got);
  }
  return {};
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// A fresh, unguessable name beside the target; O_EXCL makes sure nothing is replaced.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target;
    temporary.replace_filename(Concat('.', target.filename().string(), ".tmp-", ::getpid(), '-', counter++, '-',
                                      random() % 1000000u));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// When this process started, as the file system counts time, less the coarseness of file
// times (the kernel stamps files from a clock that lags by up to a tick).
const fs::file_time_type kProcessStart = fs::file_time_type::clock::now() - std::chrono::seconds(2);

// The process id that follows `prefix` at the start of `name`, or 0.
pid_t PidAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  long long pid = 0;
  std::size_t i = prefix.size();
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 1'000'000'000; ++i) pid = pid * 10 + (name[i] - '0');
  const bool ended = i == name.size() || name[i] == '-';
  return ended && i > prefix.size() ? static_cast<pid_t>(pid) : 0;
}

// Whether what process `pid` made may be removed: the process has ended, or it is this one
// and the thing is older than it (a process of an earlier boot had the same id).
bool LeftBehind(pid_t pid, const fs::path& path) {
  if (pid <= 0) return false;
  if (pid == ::getpid()) {
    std::error_code error;
    const fs::file_time_type changed = fs::last_write_time(path, error);
    return !error && changed < kProcessStart;
  }
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

std::string SyncFolder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return Failure("Cannot open folder", folder, errno);
  if (::fsync(fd.Get()) != 0 && errno != EINVAL) return Failure("Cannot sync folder", folder, errno);
  return {};
}

}  // namespace

FileBytes ReadFileBytes(const fs::path& path) {
  FileBytes result;
  result.error = ReadInto(path, result.bytes);
  if (!result.ok()) result.bytes.clear();
  return result;
}

FileText ReadFileText(const fs::path& path) {
  FileText result;
  result.error = ReadInto(path, result.text);
  if (!result.ok()) result.text.clear();
  return result;
}

FileResult WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data) {
  FileResult result{path, {}};
  if (path.filename().empty()) {
    result.error = Concat("Cannot write ", path.string(), ": not a file name");
    return result;
  }
  fs::path temporary;
  FileDescriptor fd(CreateTemporary(path, temporary));
  if (fd.Get() < 0) {
    result.error = Failure("Cannot create a temporary file for", path, errno);
    return result;
  }
  int error = 0;
  const char* step = "Cannot write";
  bool written = WriteAll(fd.Get(), data.data(), data.size(), error);
  if (written && ::fsync(fd.Get()) != 0) {
    error = errno;
    step = "Cannot sync";
    written = false;
  }
  if (const int closeError = fd.Close(); written && closeError != 0) {
    error = closeError;
    step = "Cannot close";
    written = false;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    step = "Cannot replace";
    written = false;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    result.error = Failure(step, path, error);
    return result;
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  result.error = SyncFolder(folder);
  return result;
}

FileResult WriteFileAtomic(const fs::path& path, std::string_view text) {
  return WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileResult QuarantineFile(const fs::path& path, std::string_view label) {
  FileResult result;
  const std::string base = Concat(path.filename().string(), '.', label, '-', LocalStamp());
  std::error_code error;
  for (int n = 1; n < 1000; ++n) {
    fs::path candidate = path;
    candidate.replace_filename(n == 1 ? base : Concat(base, '-', n));
    // Also counts a dangling link as taken, so nothing earlier is ever replaced.
    if (fs::exists(fs::symlink_status(candidate, error))) continue;
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      result.error = Failure("Cannot move aside", path, errno);
      return result;
    }
    result.path = std::move(candidate);
    return result;
  }
  result.error = Concat("Cannot move aside ", path.string(), ": too many earlier copies");
  return result;
}

std::vector<std::string> SweepStaleTemporaries(const fs::path& folder) {
  std::vector<std::string> removed;
  std::error_code error;
  // Its subfolders too (replays are written there); links are not followed.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    pid_t pid = 0;
    if (name.starts_with(".write-probe")) {
      pid = name == ".write-probe" ? -1 : PidAfter(name, ".write-probe-");
    } else if (name.starts_with('.')) {
      const std::size_t mark = name.rfind(".tmp-");
      if (mark != std::string::npos) pid = PidAfter(std::string_view(name).substr(mark), ".tmp-");
    }
    // The fixed-name probe of older versions has no process id; it is never in use for long.
    const bool stale = pid == -1 ? true : LeftBehind(pid, it->path());
    std::error_code kind;
    if (pid == 0 || !stale || !it->is_regular_file(kind)) continue;
    if (::unlink(it->path().c_str()) == 0) removed.push_back(name);
  }
  return removed;
}

std::vector<std::string> SweepStaleFolders(const fs::path& parent, std::string_view prefix) {
  std::vector<std::string> removed;
  std::error_code error;
  for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = PidAfter(name, prefix);
    std::error_code kind;
    if (pid == 0 || pid == ::getpid() || !it->is_directory(kind) || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code gone;
    fs::remove_all(it->path(), gone);
    if (!gone) removed.push_back(name);
  }
  return removed;
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace engine
