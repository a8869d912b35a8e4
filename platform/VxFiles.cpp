#include "VxFiles.h"

#include <cstdio>
#include <fstream>
#include <ios>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#ifdef __linux__
#define VX_LINUX_FILES 1
#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <thread>

#include "VxSizedRead.h"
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

// A scratch file name beside the file called leaf: its own name (shortened
// when long) and a random tag, so that saves by several processes never
// share one.
std::string ScratchNameFor(const std::string& leaf) {
  std::string name = leaf.size() > 200 ? leaf.substr(0, 200) : leaf;
  char tag[24];
  std::snprintf(tag, sizeof tag, ".%08x.vxtmp", static_cast<unsigned>(std::random_device()()));
  return name + tag;
}

#ifdef VX_LINUX_FILES

// A file descriptor that closes itself.
class TFileHandle {
public:
  explicit TFileHandle(int fd) : fd_(fd) {}
  ~TFileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileHandle(TFileHandle&& other) noexcept : fd_(other.Release()) {}
  TFileHandle& operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.Release();
    }
    return *this;
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor over; this object then holds none.
  int Release() { return std::exchange(fd_, -1); }
  // Closes the file now; false when that reports an error (a write that the
  // file system could not complete).
  bool Close() { return ::close(Release()) == 0; }

private:
  int fd_;
};

// Keeps the signals that a failed write raises from ending the program while
// the library writes: SIGPIPE, for a pipe whose reader has gone, and
// SIGXFSZ, for a file that would grow past the file-size limit. Both are
// blocked for this thread; one raised in the meantime is taken when the
// guard goes, so that the write just fails.
class TWriteSignalGuard {
public:
  TWriteSignalGuard() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGPIPE);
    sigaddset(&signals_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signals_, &oldMask_);
    if (sigpending(&pendingBefore_) != 0) sigfillset(&pendingBefore_);
  }
  ~TWriteSignalGuard() {
    sigset_t pending;
    if (sigpending(&pending) == 0) {
      for (const int signal : {SIGPIPE, SIGXFSZ}) {
        if (sigismember(&pending, signal) != 1 || sigismember(&pendingBefore_, signal) == 1) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        int taken = 0;
        sigwait(&one, &taken);
      }
    }
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  }
  TWriteSignalGuard(const TWriteSignalGuard&) = delete;
  TWriteSignalGuard& operator=(const TWriteSignalGuard&) = delete;

private:
  sigset_t signals_, oldMask_, pendingBefore_;
};

// Writes all of text from the file's position; false when any of it could
// not be written. The caller holds a TWriteSignalGuard.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A folder that everyone may write and that has the sticky bit, such as
// /tmp: anyone may put an entry there, but only its owner (and the folder's)
// may remove or rename it.
bool IsSharedFolder(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// Another user may plant an entry in a shared folder under the name that the
// victim is about to save: a link to a file of the victim's, or a file or
// FIFO of their own from which they read what the victim writes. An entry of
// a shared folder is used only when it belongs to the user who saves or to
// the folder's owner: the rule the system applies when it protects links,
// files and FIFOs in such folders, here whatever the system's settings say.
bool MayUseEntry(const struct stat& entry, int folder) {
  struct stat dir {};
  if (::fstat(folder, &dir) != 0) return false;
  return !IsSharedFolder(dir) || entry.st_uid == ::geteuid() || entry.st_uid == dir.st_uid;
}

// True for a folder of the proc file system, whose links (such as
// /proc/self/fd/1) name what a process has open rather than a path.
bool IsProcFolder(int folder) {
  constexpr long kProcSuperMagic = 0x9fa0;
  struct statfs info {};
  return ::fstatfs(folder, &info) == 0 && static_cast<long>(info.f_type) == kProcSuperMagic;
}

// Opens a name for what it is, without reading or writing it: a FIFO is not
// opened for reading or writing, and with O_NOFOLLOW a link is the link
// itself.
constexpr int kLookUp = O_PATH | O_CLOEXEC;
constexpr int kFolder = O_PATH | O_DIRECTORY | O_CLOEXEC;

// What a name leads to. Every decision is made on something opened once and
// then looked at through its descriptor, never on a name looked at again:
// another user may change what a name stands for between two looks.
struct TTarget {
  TFileHandle Folder{-1};  // the folder that holds the entry
  std::string Leaf;        // the entry's name in Folder
  TFileHandle Entry{-1};   // the entry, opened without following it; none when it does not exist
  struct stat Status {};   // Entry's status
  // Leaf is a link that the system resolves by itself (/proc/self/fd/N,
  // where /dev/stdout leads): opened through the system, following it.
  bool ThroughSystem = false;
};

// Finds what name leads to: its links are followed while they may be
// (MayUseEntry), also to a file that does not exist yet. Raises "Cannot
// create file" for a link that may not be followed, for an entry that may not
// be used, for a folder, and when the name's folder cannot be opened.
TTarget FindTarget(const fs::path& name) {
  auto refuse = [&] { return FileError("Cannot create file", name); };
  TTarget target;
  target.Folder = TFileHandle(::open(name.has_parent_path() ? name.parent_path().c_str() : ".", kFolder));
  std::string leaf = name.filename().native();
  for (int hops = 0; hops <= 40; ++hops) {
    if (!target.Folder || leaf.empty() || leaf == "." || leaf == "..") throw refuse();
    const int entry = ::openat(target.Folder.Get(), leaf.c_str(), kLookUp | O_NOFOLLOW);
    const int error = errno;
    target.Entry = TFileHandle(entry);
    target.Leaf = leaf;
    if (!target.Entry) {
      if (error == ENOENT) return target;  // a new file
      throw refuse();
    }
    if (::fstat(target.Entry.Get(), &target.Status) != 0) throw refuse();
    if (!S_ISLNK(target.Status.st_mode)) {
      if (S_ISDIR(target.Status.st_mode) || !MayUseEntry(target.Status, target.Folder.Get())) throw refuse();
      return target;
    }
    if (IsProcFolder(target.Folder.Get())) {
      target.Entry = TFileHandle(-1);
      target.ThroughSystem = true;
      return target;
    }
    if (!MayUseEntry(target.Status, target.Folder.Get())) throw refuse();
    // The link that was checked is the link that is read.
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlinkat(target.Entry.Get(), "", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) throw refuse();
    const fs::path next(std::string(buffer, static_cast<std::size_t>(length)));
    if (next.is_absolute())
      target.Folder = TFileHandle(::open(next.parent_path().c_str(), kFolder));
    else if (next.has_parent_path())
      target.Folder = TFileHandle(::openat(target.Folder.Get(), next.parent_path().c_str(), kFolder));
    leaf = next.filename().native();
  }
  throw refuse();  // a chain too long to be anything but a loop
}

// Opens the entry that FindTarget found for writing and makes sure that what
// it opened is the file that was checked: the final open never follows a
// link, and a name that stands for another file since is refused with
// "Cannot create file". A link that the system resolves is followed. A plain
// file is opened without waiting, so that a FIFO put in its place does not
// hold the save.
TFileHandle OpenEntry(const TTarget& target, const fs::path& name) {
  auto refuse = [&] { return FileError("Cannot create file", name); };
  if (target.ThroughSystem) {
    TFileHandle file(::openat(target.Folder.Get(), target.Leaf.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file) throw refuse();
    return file;
  }
  const int wait = S_ISREG(target.Status.st_mode) ? O_NONBLOCK : 0;
  TFileHandle file(
      ::openat(target.Folder.Get(), target.Leaf.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | wait));
  struct stat opened {};
  if (!file || ::fstat(file.Get(), &opened) != 0 || opened.st_dev != target.Status.st_dev ||
      opened.st_ino != target.Status.st_ino)
    throw refuse();
  if (wait != 0) {
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw refuse();
  }
  return file;
}

// How long an in-place write waits for the lock on its file. Another save
// holds it for as long as its write takes, but any user who may read the file
// can hold a shared lock on it for ever: past this time the save gives up and
// leaves the file as it was.
constexpr std::chrono::seconds kLockWait{5};

// Takes the file's exclusive lock, trying again for at most kLockWait; false
// when the lock stayed taken. A file system without locks is written all the
// same.
bool LockForWriting(int fd) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + kLockWait;
  std::chrono::milliseconds pause{1};
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// False when a file of size bytes would pass the file-size limit: writing
// past it fails (the caller holds a TWriteSignalGuard), and this finds out
// before anything is written.
bool WithinSizeLimit(std::size_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur;
}

// Makes room for size bytes in the file before any of its old text is
// touched, so that a full disk or a file-size limit fails here and leaves the
// file as it was. A file system that copies blocks when they are written
// (btrfs) reserves nothing for the blocks the file already has.
bool Reserve(int fd, off_t oldSize, std::size_t size) {
  if (size == 0) return true;
  if (!WithinSizeLimit(size)) return false;
  const auto length = static_cast<off_t>(size);
  // Reserves the blocks and keeps the size: nothing of the file changes.
  int result;
  while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
  }
  if (result == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  // A file system that reserves nothing ahead: the old text's blocks hold as
  // much as it had; beyond that the file grows first, and shrinks back to its
  // old size when it cannot.
  if (length <= oldSize) return true;
  if (::posix_fallocate(fd, oldSize, length - oldSize) == 0) return true;
  const int truncated = ::ftruncate(fd, oldSize);
  (void)truncated;
  return false;
}

// Writes text over what the open file holds. A plain file is locked against
// other saves, its space is reserved, then it is written, cut to the new
// length and synced; anything else (a pipe, a terminal, a device) is written
// as it is.
void WriteOpenFile(TFileHandle& file, const fs::path& name, std::string_view text) {
  struct stat st {};
  bool written = ::fstat(file.Get(), &st) == 0;
  if (written && S_ISREG(st.st_mode)) {
    written = LockForWriting(file.Get()) && ::fstat(file.Get(), &st) == 0 &&
              Reserve(file.Get(), st.st_size, text.size()) && WriteAll(file.Get(), text) &&
              ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 && ::fsync(file.Get()) == 0;
  } else if (written) {
    written = WriteAll(file.Get(), text);
  }
  written = file.Close() && written;
  if (!written) throw FileError("Cannot write file", name);
}

// A scratch file created beside an entry of folder, removed again unless it
// was kept: whatever fails, no scratch file stays behind.
class TScratchFile {
public:
  // Creates a new scratch file; File() holds none and Error() tells why when
  // that fails.
  TScratchFile(int folder, const std::string& leaf, mode_t mode) : folder_(folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = ScratchNameFor(leaf);
      file_ = TFileHandle(::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (file_ || errno != EEXIST) break;
    }
    error_ = file_ ? 0 : errno;
  }
  ~TScratchFile() {
    if (!kept_) ::unlinkat(folder_, name_.c_str(), 0);
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  TFileHandle& File() { return file_; }
  int Error() const { return error_; }
  // Removes the scratch file now.
  void Discard() {
    file_ = TFileHandle(-1);
    if (!std::exchange(kept_, true)) ::unlinkat(folder_, name_.c_str(), 0);
  }
  // Gives the scratch file the name leaf in its folder, in place of what
  // stood there; errno tells why when that fails.
  bool Rename(const std::string& leaf) {
    kept_ = ::renameat(folder_, name_.c_str(), folder_, leaf.c_str()) == 0;
    return kept_;
  }

private:
  int folder_;
  std::string name_;
  TFileHandle file_{-1};
  int error_ = 0;
  bool kept_ = false;
};

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Gives the scratch file the extended attributes of the file it replaces,
// read from that file's descriptor, its access control list among them, and
// no access control list that the folder's default one gave it. False when
// that cannot be done, and when the file has an access control list but its
// group could not be kept: the list would then grant the file's group rights
// to another group.
bool TakeExtendedAttributes(int scratch, int original, bool groupKept) {
  std::string names;
  if (!ReadSized([&](char* buffer, std::size_t size) { return ::flistxattr(original, buffer, size); }, names))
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
    if (!ReadSized(
            [&](char* buffer, std::size_t size) { return ::fgetxattr(original, attribute.c_str(), buffer, size); },
            value))
      return false;
    if (::fsetxattr(scratch, attribute.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  if (!hasAcl && ::fremovexattr(scratch, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
  return true;
}

// Gives the scratch file what the file it replaces has: owner and group,
// extended attributes and permission bits. Only root may give a file away,
// and only a member of a group may give it that group; otherwise the file
// belongs to the user who saves it. When the group cannot be kept, its rights
// no longer single out the old group's members, who count among the others
// now: the new group and the others both get what the old group and the
// others both had, so nobody who could not read or write the file may do so
// after. False when something that guards the file cannot be carried over:
// the caller then writes the file in place rather than widen who may read it.
bool TakeAttributes(int scratch, int original, const struct stat& status) {
  struct stat st {};
  if (::fstat(scratch, &st) != 0) return false;
  bool groupKept = st.st_gid == status.st_gid;
  if (st.st_uid != status.st_uid || !groupKept) {
    groupKept = ::fchown(scratch, status.st_uid, status.st_gid) == 0 ||
                ::fchown(scratch, static_cast<uid_t>(-1), status.st_gid) == 0;
  }
  mode_t mode = status.st_mode & 07777;
  if (!groupKept) {
    const mode_t both = (mode >> 3) & mode & S_IRWXO;
    mode = (mode & ~static_cast<mode_t>(S_IRWXG | S_IRWXO | S_ISGID)) | (both << 3) | both;
  }
  return TakeExtendedAttributes(scratch, original, groupKept) && ::fchmod(scratch, mode) == 0;
}

// Writes text to a new scratch file in the target's folder and gives it the
// target's name. original is the file it replaces, open for writing, with
// its status st, or none for a new file. Where no scratch file can take the
// file's place (a folder the user may not write, someone else's file in a
// folder with the sticky bit, attributes that cannot be carried over),
// original is written in place.
void Replace(const TTarget& target, TFileHandle& original, const struct stat& st, const fs::path& name,
             std::string_view text) {
  const bool exists = static_cast<bool>(original);
  TScratchFile scratch(target.Folder.Get(), target.Leaf, exists ? 0600 : 0666);
  if (!scratch.File()) {
    if (!exists || (scratch.Error() != EACCES && scratch.Error() != EPERM)) throw FileError("Cannot create file", name);
    WriteOpenFile(original, name, text);
    return;
  }
  if (exists && !TakeAttributes(scratch.File().Get(), original.Get(), st)) {
    scratch.Discard();
    WriteOpenFile(original, name, text);
    return;
  }
  // The text of a file that replaces another must be on the disk before the
  // name moves, or a crash could leave an empty file where the old one was.
  bool written = WithinSizeLimit(text.size()) && WriteAll(scratch.File().Get(), text) &&
                 (!exists || ::fsync(scratch.File().Get()) == 0);
  written = scratch.File().Close() && written;
  if (!written) throw FileError("Cannot write file", name);
  if (!scratch.Rename(target.Leaf)) {
    // Someone else's file in a folder with the sticky bit.
    const int error = errno;
    scratch.Discard();
    if (!exists || (error != EACCES && error != EPERM)) throw FileError("Cannot create file", name);
    WriteOpenFile(original, name, text);
  }
}

void SaveText(const fs::path& name, std::string_view text) {
  const TWriteSignalGuard signals;
  TTarget target = FindTarget(name);
  TFileHandle file(-1);
  if (target.Entry || target.ThroughSystem) file = OpenEntry(target, name);
  struct stat st {};
  if (file && (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) || target.ThroughSystem)) {
    // A pipe, a terminal or a device, or a file that a process has open
    // (perhaps deleted): there is no name to give a scratch file.
    WriteOpenFile(file, name, text);
    return;
  }
  Replace(target, file, st, name, text);
}

#else

// Writes text to a scratch file beside the file, which then takes its name.
void SaveText(const fs::path& name, std::string_view text) {
  const fs::path scratch = name.parent_path() / ScratchNameFor(name.filename().string());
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

#ifdef VX_LINUX_FILES

TFileWriter::TFileWriter(const fs::path& path) : path_(path) {
  // A new file is created only where none stands: when one appears in the
  // meantime, the name is looked at again.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const TTarget target = FindTarget(path);
    if (target.Entry || target.ThroughSystem) {
      TFileHandle file = OpenEntry(target, path);
      struct stat st {};
      if (::fstat(file.Get(), &st) != 0 || (S_ISREG(st.st_mode) && ::ftruncate(file.Get(), 0) != 0))
        throw FileError("Cannot create file", path);
      fd_ = file.Release();
    } else {
      fd_ = ::openat(target.Folder.Get(), target.Leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0666);
      if (fd_ < 0 && errno != EEXIST) throw FileError("Cannot create file", path);
    }
  }
  if (fd_ < 0) throw FileError("Cannot create file", path);
}

void TFileWriter::Flush() {
  if (pending_.empty()) return;
  const TWriteSignalGuard signals;
  if (!failed_ && !WriteAll(fd_, pending_)) failed_ = true;
  pending_.clear();
}

#else

TFileWriter::TFileWriter(const fs::path& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw FileError("Cannot create file", path);
}

void TFileWriter::Flush() {
  std::string_view text = pending_;
  while (!failed_ && !text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed_ = true;
    else text.remove_prefix(static_cast<std::size_t>(n));
  }
  pending_.clear();
}

#endif

TFileWriter::~TFileWriter() {
  if (fd_ < 0) return;
  Flush();
  ::close(fd_);
}

void TFileWriter::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kBlockSize) Flush();
}

void TFileWriter::Close() {
  if (fd_ < 0) return;
  Flush();
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (failed_ || !closed) throw FileError("Cannot write file", path_);
}

}  // namespace vexolin
