// Preloaded into the game by the kill harness: counts the calls that change files under
// $NETSWISH_KILL_DIR (opening for writing, writes, syncs, truncations, renames, removals)
// and kills the process with SIGKILL on entering call number $NETSWISH_KILL_AT, so that call
// never happens. Without NETSWISH_KILL_AT it only counts, and writes the count to
// $NETSWISH_KILL_COUNT_FILE when the process exits.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Read from the environment once. An unset folder leaves `dir` empty, and then no path counts; an
// unset or non-numeric kill number leaves 0, which means count only.
struct Settings {
  std::string dir;  // with a trailing slash
  long long killAt = 0;
  std::string countFile;
  Settings() {
    if (const char* d = std::getenv("NETSWISH_KILL_DIR")) {
      dir = d;
      // The slash makes the prefix test in Under end at a folder boundary: "/w/data/" does not
      // match "/w/database".
      if (!dir.empty() && dir.back() != '/') dir += '/';
    }
    if (const char* k = std::getenv("NETSWISH_KILL_AT")) killAt = std::atoll(k);
    if (const char* c = std::getenv("NETSWISH_KILL_COUNT_FILE")) countFile = c;
  }
};

// Built on first use, because other libraries can call the hooks below before this library's
// global objects are constructed.
Settings& Config() {
  static Settings settings;
  return settings;
}

// This counter and the flags below start as zeros without running a constructor, so they too are
// ready for a hook that is called early.
std::atomic<long long> calls{0};
// Descriptors from this number up are not followed; Tracked and Track check the range before they
// touch the array.
constexpr int kMaxFd = 65536;
std::atomic<bool> tracked[kMaxFd];

// A comparison of text alone: nothing is resolved, so a path counts only when spelled with the
// folder's prefix. The second test accepts the folder itself, written without its slash, as when
// it is opened to be synced.
bool Under(const char* path) {
  const std::string& dir = Config().dir;
  if (!path || dir.empty()) return false;
  return std::strncmp(path, dir.c_str(), dir.size()) == 0 || std::string(path) + "/" == dir;
}

bool Tracked(int fd) { return fd >= 0 && fd < kMaxFd && tracked[fd].load(std::memory_order_relaxed); }

// A failed open passes -1, which the range check drops.
void Track(int fd, bool on) {
  if (fd >= 0 && fd < kMaxFd) tracked[fd].store(on, std::memory_order_relaxed);
}

// One call that changes storage: the numbered one dies before it happens.
void StorageCall() {
  // The atomic increment gives each call its own number even when threads write at once. Counting
  // goes on the same way with and without a kill number, so a number from a counted run means the
  // same place in a later run that makes the same calls. SIGKILL cannot be caught: no buffer is
  // flushed and no destructor runs.
  const long long n = ++calls;
  if (Config().killAt > 0 && n == Config().killAt) ::kill(::getpid(), SIGKILL);
}

// Finds the next definition of `name` after this library, normally libc's. Calling the plain name
// from a hook would enter the hook again. The hooks keep the result in a static, so the search
// runs once per function.
template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// O_RDONLY is 0 and has no bit to test, so an opening counts when it has a flag that writes,
// creates, empties or appends.
bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

// "r+" counts through its plus sign; "r" and "rb" do not.
bool WritesMode(const char* mode) { return mode && (std::strpbrk(mode, "wa+") != nullptr); }

struct CountAtExit {
  ~CountAtExit() {
    if (Config().countFile.empty()) return;
    if (FILE* out = std::fopen(Config().countFile.c_str(), "w")) {
      std::fprintf(out, "%lld\n", calls.load());
      std::fclose(out);
    }
  }
} countAtExit;

}  // namespace

extern "C" {

// The count comes before the real call, so a kill leaves the file neither created nor emptied.
// Every descriptor under the folder is tracked, even one opened for reading only: a folder is
// opened that way for fsync, and that sync has to count.
#define NETSWISH_OPEN(fn)                                                              \
  int fn(const char* path, int flags, ...) {                                          \
    mode_t mode = 0;                                                                  \
    if (flags & (O_CREAT | O_TMPFILE)) {                                              \
      va_list args;                                                                   \
      va_start(args, flags);                                                          \
      mode = va_arg(args, mode_t);                                                    \
      va_end(args);                                                                   \
    }                                                                                 \
    static const auto real = Next<int (*)(const char*, int, ...)>(#fn);               \
    const bool ours = Under(path) && Writes(flags);                                   \
    if (ours) StorageCall();                                                          \
    const int fd = real(path, flags, mode);                                           \
    if (Under(path)) Track(fd, true);                                                 \
    return fd;                                                                        \
  }
// The names ending in 64 are symbols of their own, used by programs built for large files;
// unhooked, their calls would go uncounted.
NETSWISH_OPEN(open)
NETSWISH_OPEN(open64)

#define NETSWISH_OPENAT(fn)                                                            \
  int fn(int dirfd, const char* path, int flags, ...) {                               \
    mode_t mode = 0;                                                                  \
    if (flags & (O_CREAT | O_TMPFILE)) {                                              \
      va_list args;                                                                   \
      va_start(args, flags);                                                          \
      mode = va_arg(args, mode_t);                                                    \
      va_end(args);                                                                   \
    }                                                                                 \
    static const auto real = Next<int (*)(int, const char*, int, ...)>(#fn);          \
    const bool ours = Under(path) && Writes(flags);                                   \
    if (ours) StorageCall();                                                          \
    const int fd = real(dirfd, path, flags, mode);                                    \
    if (Under(path)) Track(fd, true);                                                 \
    return fd;                                                                        \
  }
NETSWISH_OPENAT(openat)
NETSWISH_OPENAT(openat64)

FILE* fopen(const char* path, const char* mode) {
  static const auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
  // The mode decides whether the opening counts; the tracking below depends on the path alone, as
  // for open.
  if (Under(path) && WritesMode(mode)) StorageCall();
  FILE* file = real(path, mode);
  if (file && Under(path)) Track(fileno(file), true);
  return file;
}

FILE* fopen64(const char* path, const char* mode) {
  static const auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
  if (Under(path) && WritesMode(mode)) StorageCall();
  FILE* file = real(path, mode);
  if (file && Under(path)) Track(fileno(file), true);
  return file;
}

int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  // Cleared before the real close: once that returns, another thread may be given the same number,
  // and clearing it then would wipe the new file's mark. The close itself is not counted.
  Track(fd, false);
  return real(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  // Counted per call, not per byte: data written in three calls gives three places to die, and a
  // kill at the second leaves only the first part written.
  if (Tracked(fd)) StorageCall();
  return real(fd, data, size);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static const auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  // All the buffers of one writev make a single call, so there is no kill between them.
  if (Tracked(fd)) StorageCall();
  return real(fd, iov, count);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (Tracked(fd)) StorageCall();
  return real(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  if (Tracked(fd)) StorageCall();
  return real(fd, data, size, at);
}

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  // A kill here falls after the writes and before the sync. The process dies but the system does
  // not, so data already written stays readable.
  if (Tracked(fd)) StorageCall();
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = Next<int (*)(int)>("fdatasync");
  if (Tracked(fd)) StorageCall();
  return real(fd);
}

int ftruncate(int fd, off_t length) {
  static const auto real = Next<int (*)(int, off_t)>("ftruncate");
  // A kill here leaves the file at its old length.
  if (Tracked(fd)) StorageCall();
  return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  static const auto real = Next<int (*)(int, off64_t)>("ftruncate64");
  if (Tracked(fd)) StorageCall();
  return real(fd, length);
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  // Either end under the folder is enough, and a rename within it still counts once. Killed here,
  // a file written under a temporary name keeps that name and the old target stays as it was.
  if (Under(from) || Under(to)) StorageCall();
  return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  // The folder descriptors are not looked at: a path relative to one of them does not match.
  if (Under(from) || Under(to)) StorageCall();
  return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  if (Under(from) || Under(to)) StorageCall();
  return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  static const auto real = Next<int (*)(const char*)>("unlink");
  // Counted before the result is known, so removing a file that does not exist takes a number too.
  if (Under(path)) StorageCall();
  return real(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
  static const auto real = Next<int (*)(int, const char*, int)>("unlinkat");
  if (Under(path)) StorageCall();
  return real(dirfd, path, flags);
}

int rmdir(const char* path) {
  static const auto real = Next<int (*)(const char*)>("rmdir");
  if (Under(path)) StorageCall();
  return real(path);
}

int remove(const char* path) {
  static const auto real = Next<int (*)(const char*)>("remove");
  // Hooked by itself because libc need not go through the exported unlink or rmdir to do this.
  if (Under(path)) StorageCall();
  return real(path);
}

int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
  static const auto real = Next<int (*)(int, const char*, const struct timespec*, int)>("utimensat");
  // A change of times alters no content but still takes a number. Under treats a null path as
  // outside the folder.
  if (Under(path)) StorageCall();
  return real(dirfd, path, times, flags);
}

int mkdir(const char* path, mode_t mode) {
  static const auto real = Next<int (*)(const char*, mode_t)>("mkdir");
  // Takes a number even when the folder already exists and the call fails.
  if (Under(path)) StorageCall();
  return real(path, mode);
}

}  // extern "C"
