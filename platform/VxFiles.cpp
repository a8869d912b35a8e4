#include "VxFiles.h"

#include <cstdio>
#include <fstream>
#include <ios>
#include <iterator>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#define VX_POSIX_FILES 1
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/vfs.h>
#include <sys/xattr.h>
#endif

#include "VxCodePages.h"

namespace vexolin {

namespace fs = std::filesystem;

Exception FileError(const char* message, const fs::path& path) {
  return Exception(std::string(message) + " \"" + FileNameForMessage(path) + "\"");
}

std::string LoadTextFromFile(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw FileError("Cannot open file", path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("Cannot open file", path);
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    throw FileError("Cannot read file", path);
  }
  if (in.bad()) throw FileError("Cannot read file", path);

  auto starts = [&](std::string_view bom) { return bytes.compare(0, bom.size(), bom) == 0; };
  if (starts("\xEF\xBB\xBF")) return Utf16ToAnsi(Utf8ToUtf16(std::string_view(bytes).substr(3)));
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      wide.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return Utf16ToAnsi(wide);
  }
  return bytes;
}

namespace {

// A scratch file name beside target: its own name (shortened when long) and
// a random tag, so that saves by several processes never share one.
fs::path ScratchNameFor(const fs::path& target) {
  fs::path name = target.filename();
  if (name.native().size() > 200) name = name.native().substr(0, 200);
  char tag[24];
  std::snprintf(tag, sizeof tag, ".%08x.vxtmp", static_cast<unsigned>(std::random_device()()));
  name += tag;
  return target.parent_path() / name;
}

#ifdef VX_POSIX_FILES

// A file descriptor that closes itself.
class TFileHandle {
public:
  explicit TFileHandle(int fd) : fd_(fd) {}
  ~TFileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes the file now; false when that reports an error (a write that the
  // file system could not complete).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

// Writes all of text from the file's position. A write to a pipe whose
// reader has gone raises SIGPIPE, which ends a program by default: the
// signal is blocked for this thread while it writes, and one that a write
// raised is taken back, so that the write just fails.
bool WriteAll(int fd, std::string_view text) {
  sigset_t pipeSignal, oldMask, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &oldMask);
  const bool wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  bool brokenPipe = false;
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      brokenPipe = n < 0 && errno == EPIPE;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  // The signal that the write raised waits, blocked: take it, so that it never arrives.
  int signal = 0;
  if (brokenPipe && !wasPending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1)
    sigwait(&pipeSignal, &signal);
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  return text.empty();
}

// True for a folder of the proc file system, whose links (such as
// /proc/self/fd/1) name what a process has open rather than a path.
bool IsProcFolder([[maybe_unused]] const fs::path& folder) {
#ifdef __linux__
  constexpr long kProcSuperMagic = 0x9fa0;
  struct statfs info {};
  return ::statfs(folder.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kProcSuperMagic;
#else
  return false;
#endif
}

// Another user may plant a link in a folder that everyone may write, such
// as /tmp, pointing at a file of the victim's; the sticky bit keeps others'
// entries there from being replaced, not from being followed. Such a link is
// followed only when it belongs to the user who saves or to the folder's
// owner: the rule the system applies when it protects links.
bool MayFollowLink(const struct stat& link, const fs::path& folder) {
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// Where a name leads: the file it stands for once its symbolic links are
// followed, also when that file does not exist yet; or, for a link that the
// system resolves by itself (/proc/self/fd/N, where /dev/stdout leads), that
// link, to be opened through the system.
struct TDestination {
  fs::path Path;
  bool OpenThroughSystem = false;
};

TDestination Resolve(const fs::path& name) {
  fs::path path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (IsProcFolder(folder)) return {path, true};
    if (!MayFollowLink(link, folder)) throw FileError("Cannot create file", name);
    std::error_code ec;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {path};  // still a link after 40 hops: a loop, which fails to open
}

// Makes room for size bytes in the file before any of its old text is
// touched, so that a full disk or a file-size limit fails here and leaves the
// file as it was.
bool Reserve(int fd, off_t oldSize, std::size_t size) {
  if (size == 0) return true;
  // Writing past the limit would raise SIGXFSZ, which ends the program.
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) return false;
  const auto length = static_cast<off_t>(size);
#ifdef __linux__
  // Reserves the blocks and keeps the size: nothing of the file changes.
  int result;
  while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
  }
  if (result == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
#endif
  // A file system that reserves nothing ahead: the old text's blocks hold as
  // much as it had; beyond that the file grows first, and shrinks back to its
  // old size when it cannot.
  if (length <= oldSize) return true;
#ifdef __APPLE__
  return true;  // no reserving there: the write itself finds out
#else
  if (::posix_fallocate(fd, oldSize, length - oldSize) == 0) return true;
  const int truncated = ::ftruncate(fd, oldSize);
  (void)truncated;
  return false;
#endif
}

// Writes text over what the open file holds. A plain file is locked against
// other saves, its space is reserved, then it is written, cut to the new
// length and synced; anything else (a pipe, a terminal) is written as it is.
void WriteOpenFile(TFileHandle& file, const fs::path& name, std::string_view text) {
  struct stat st {};
  bool written = ::fstat(file.Get(), &st) == 0;
  if (written && S_ISREG(st.st_mode)) {
    // A file system without locks is written all the same.
    while (::flock(file.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    written = ::fstat(file.Get(), &st) == 0 && Reserve(file.Get(), st.st_size, text.size()) &&
              WriteAll(file.Get(), text) && ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 &&
              ::fsync(file.Get()) == 0;
  } else if (written) {
    written = WriteAll(file.Get(), text);
  }
  written = file.Close() && written;
  if (!written) throw FileError("Cannot write file", name);
}

// Opens an existing file for writing, without creating or truncating it, and
// writes text over it; flags adds to the open flags.
void WriteExisting(const fs::path& path, const fs::path& name, std::string_view text, int flags) {
  TFileHandle file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags));
  if (!file) throw FileError("Cannot create file", name);
  WriteOpenFile(file, name, text);
}

// Writes text over the file itself, where no scratch file can take its
// place. The name no longer holds a link: one planted since is not followed.
void WriteInPlace(const fs::path& target, const fs::path& name, std::string_view text) {
  WriteExisting(target, name, text, O_NOFOLLOW);
}

// Creates a new scratch file beside target; -1 with errno set when that
// fails.
int CreateScratch(const fs::path& target, mode_t mode, fs::path& scratch) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    scratch = ScratchNameFor(target);
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

#ifdef __linux__
constexpr const char* kAccessAcl = "system.posix_acl_access";

// Reads a value whose size is not known ahead: read(nullptr, 0) gives the
// size, read(buffer, size) the value; asked again when it grew in between.
// False when it cannot be read.
template <typename Read>
bool ReadSized(Read read, std::string& value) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    value.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = read(value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}
#endif

// Gives the scratch file the extended attributes of the file it replaces,
// its access control list among them, and no access control list that the
// folder's default one gave it. False when that cannot be done, and when the
// file has an access control list but its group could not be kept: the list
// would then grant the file's group rights to another group.
bool TakeExtendedAttributes([[maybe_unused]] int fd, [[maybe_unused]] const fs::path& original,
                            [[maybe_unused]] bool groupKept) {
#ifdef __linux__
  // The file itself is read, not a link that may stand in its place since.
  const char* file = original.c_str();
  std::string names;
  if (!ReadSized([&](char* buffer, std::size_t size) { return ::llistxattr(file, buffer, size); }, names))
    return errno == ENOTSUP;  // a file system without them
  bool hasAcl = false;
  for (std::size_t start = 0; start < names.size();) {
    const std::size_t end = names.find('\0', start);
    const std::string attribute = names.substr(start, end - start);
    start = end == std::string::npos ? names.size() : end + 1;
    if (attribute.empty()) continue;
    if (attribute == kAccessAcl) {
      if (!groupKept) return false;
      hasAcl = true;
    }
    std::string value;
    if (!ReadSized([&](char* buffer, std::size_t size) { return ::lgetxattr(file, attribute.c_str(), buffer, size); },
                   value))
      return false;
    if (::fsetxattr(fd, attribute.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  if (!hasAcl && ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
#endif
  return true;
}

// Gives the scratch file what the file it replaces has: owner and group,
// extended attributes and permission bits. Only root may give a file away,
// and only a member of a group may give it that group; otherwise the file
// belongs to the user who saves it, and when the group cannot be kept, the
// group gets no more than what everyone gets. False when something that
// guards the file cannot be carried over: the caller then writes the file in
// place rather than widen who may read it.
bool TakeAttributes(int fd, const struct stat& original, const fs::path& target) {
  struct stat scratch {};
  if (::fstat(fd, &scratch) != 0) return false;
  bool groupKept = scratch.st_gid == original.st_gid;
  if (scratch.st_uid != original.st_uid || !groupKept) {
    groupKept = ::fchown(fd, original.st_uid, original.st_gid) == 0 ||
                ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) == 0;
  }
  mode_t mode = original.st_mode & 07777;
  if (!groupKept) mode = (mode & ~static_cast<mode_t>(S_IRWXG | S_ISGID)) | ((mode & S_IRWXO) << 3);
  return TakeExtendedAttributes(fd, target, groupKept) && ::fchmod(fd, mode) == 0;
}

void SaveText(const fs::path& name, std::string_view text) {
  const TDestination destination = Resolve(name);
  if (destination.OpenThroughSystem) {
    WriteExisting(destination.Path, name, text, 0);
    return;
  }
  const fs::path& target = destination.Path;
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw FileError("Cannot create file", name);
  if (exists && S_ISDIR(st.st_mode)) throw FileError("Cannot create file", name);
  // Pipes, terminals and devices are written as they are.
  if (exists && !S_ISREG(st.st_mode)) {
    WriteExisting(target, name, text, 0);
    return;
  }
  // A file that the user may not write is not replaced either.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    throw FileError("Cannot create file", name);

  fs::path scratch;
  TFileHandle file(CreateScratch(target, exists ? 0600 : 0666, scratch));
  if (!file) {
    if (!exists || (errno != EACCES && errno != EPERM)) throw FileError("Cannot create file", name);
    WriteInPlace(target, name, text);
    return;
  }
  if (exists && !TakeAttributes(file.Get(), st, target)) {
    file.Close();
    ::unlink(scratch.c_str());
    WriteInPlace(target, name, text);
    return;
  }
  // The text of a file that replaces another must be on the disk before the
  // name moves, or a crash could leave an empty file where the old one was.
  bool written = WriteAll(file.Get(), text) && (!exists || ::fsync(file.Get()) == 0);
  written = file.Close() && written;
  if (!written) {
    ::unlink(scratch.c_str());
    throw FileError("Cannot write file", name);
  }
  if (::rename(scratch.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(scratch.c_str());
    // Someone else's file in a shared folder with the sticky bit.
    if (!exists || (error != EACCES && error != EPERM)) throw FileError("Cannot create file", name);
    WriteInPlace(target, name, text);
  }
}

#else

// Writes text to a scratch file beside the file, which then takes its name.
void SaveText(const fs::path& name, std::string_view text) {
  const fs::path scratch = ScratchNameFor(name);
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("Cannot create file", name);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(scratch, ignored);
      throw FileError("Cannot write file", name);
    }
  }
  std::error_code ec;
  fs::rename(scratch, name, ec);
  if (ec) {
    fs::remove(scratch, ec);
    throw FileError("Cannot create file", name);
  }
}

#endif

}  // namespace

void SaveTextToFile(const fs::path& path, std::string_view text) { SaveText(path, text); }

}  // namespace vexolin
