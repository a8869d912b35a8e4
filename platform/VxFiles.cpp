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
#include <cstdlib>
#include <optional>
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

EFileError FileError(const char* message, const fs::path& path) {
  return EFileError(std::string(message) + " \"" + FileNameForMessage(path) + "\"");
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

// The signals of this thread that are pending for it alone (not those sent
// to the whole process), as the proc file system shows them; none when it
// cannot be read.
sigset_t PendingForThisThread() {
  sigset_t pending;
  sigemptyset(&pending);
  std::ifstream status("/proc/thread-self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigPnd:", 0) != 0) continue;
    const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
    for (const int signal : {SIGPIPE, SIGXFSZ})
      if ((mask >> (signal - 1)) & 1) sigaddset(&pending, signal);
  }
  return pending;
}

// Keeps the signals that a failed write raises from ending the program while
// the library writes: SIGPIPE, for a pipe whose reader has gone, and
// SIGXFSZ, for a file that would grow past the file-size limit. Both are
// blocked for this thread while the guard lives. A call of the library's that
// fails with EPIPE or EFBIG has raised its signal at this thread; the guard
// takes that one at once, without waiting (Failed), so that the write just
// fails. Every other signal stays pending as it is: one that was pending
// before the save, one that another thread or process sends meanwhile (a
// host that blocks these signals reads them with sigwait or signalfd).
class TWriteSignalGuard {
public:
  TWriteSignalGuard() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signals, &oldMask_);
    // A signal already pending for this very thread merges with the one that
    // a failed write raises; that one is then left pending.
    sigemptyset(&pendingForThread_);
    sigset_t pending;
    if (sigpending(&pending) == 0 && (sigismember(&pending, SIGPIPE) == 1 || sigismember(&pending, SIGXFSZ) == 1))
      pendingForThread_ = PendingForThisThread();
  }
  ~TWriteSignalGuard() { pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr); }
  TWriteSignalGuard(const TWriteSignalGuard&) = delete;
  TWriteSignalGuard& operator=(const TWriteSignalGuard&) = delete;

  // A call of the library's failed with error: EPIPE and EFBIG came with a
  // signal for this thread, which is taken here. errno is kept.
  void Failed(int error) {
    const int signal = error == EPIPE ? SIGPIPE : error == EFBIG ? SIGXFSZ : 0;
    if (signal == 0 || sigismember(&pendingForThread_, signal) == 1) return;
    const int saved = errno;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    const timespec noWait{0, 0};
    while (sigtimedwait(&one, nullptr, &noWait) < 0 && errno == EINTR) {
    }
    errno = saved;
  }

private:
  sigset_t oldMask_, pendingForThread_;
};

// Writes all of text from the file's position; false when any of it could
// not be written.
bool WriteAll(int fd, std::string_view text, TWriteSignalGuard& signals) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) signals.Failed(errno);
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads the whole file from its start; false when that fails.
bool ReadAll(int fd, std::string& text) {
  text.clear();
  char buffer[64 * 1024];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// A folder with the sticky bit that everyone, or its group, may write, such
// as /tmp or a team's shared folder: anyone who may write it may put an entry
// there, but only its owner (and the folder's) may remove or rename it.
bool IsSharedFolder(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWOTH | S_IWGRP)) != 0;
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

// How an entry that FindTarget found came out of its open for writing.
enum class TOpenOutcome {
  Opened,   // the entry that was checked, now open for writing
  Changed,  // the name stands for another entry since, or for none
  Refused,  // a link, a FIFO in place of a plain file, or an entry that cannot be written
};

// Opens the entry that FindTarget found for writing and makes sure that what
// it opened is the entry that was checked; file gets it and status its
// status. The final open never follows a link. Another entry found under the
// name (another save of the same file may have put its own file there, or
// another user their FIFO) is closed again at once, neither written nor read:
// Changed. A link that the system resolves is followed. A plain file is
// opened without waiting, so that a FIFO put in its place does not hold the
// save.
TOpenOutcome OpenEntry(const TTarget& target, TFileHandle& file, struct stat& status) {
  if (target.ThroughSystem) {
    file = TFileHandle(::openat(target.Folder.Get(), target.Leaf.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file) return TOpenOutcome::Refused;
    if (::fstat(file.Get(), &status) != 0) status = {};  // written as it is; its write then fails
    return TOpenOutcome::Opened;
  }
  const int wait = S_ISREG(target.Status.st_mode) ? O_NONBLOCK : 0;
  file = TFileHandle(
      ::openat(target.Folder.Get(), target.Leaf.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | wait));
  if (!file) return errno == ENOENT ? TOpenOutcome::Changed : TOpenOutcome::Refused;
  if (::fstat(file.Get(), &status) != 0) return TOpenOutcome::Refused;
  if (status.st_dev != target.Status.st_dev || status.st_ino != target.Status.st_ino) {
    file = TFileHandle(-1);
    return TOpenOutcome::Changed;
  }
  if (wait != 0) {
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return TOpenOutcome::Refused;
  }
  return TOpenOutcome::Opened;
}

// How often a name is looked up before a save gives up on it: again when it
// stands for another entry by the time it is opened (several saves of one
// file replace it one after the other), or when a new file is to be created
// where one has appeared since.
constexpr int kLookUps = 100;

// What a save writes into: the entry that a name leads to, opened for
// writing, or none for a new file.
struct TOpened {
  TTarget Target;
  TFileHandle File{-1};  // the entry, open for writing; none when it does not exist yet
  struct stat Status {};  // File's status

  // Written as it is: a pipe, a terminal or a device, or a file that a
  // process has open (perhaps deleted), for which there is no name to give a
  // scratch file.
  bool Direct() const { return File && (Target.ThroughSystem || !S_ISREG(Status.st_mode)); }
};

// Looks name up and opens what it leads to (FindTarget, OpenEntry). A name
// that stands for another entry by the time it is opened is looked up again,
// at most kLookUps times, and the rules apply afresh to what it stands for
// then. Raises "Cannot create file" for what the rules refuse.
TOpened OpenTarget(const fs::path& name) {
  for (int lookUp = 1;; ++lookUp) {
    TOpened opened{FindTarget(name)};
    if (!opened.Target.Entry && !opened.Target.ThroughSystem) return opened;  // a new file
    const TOpenOutcome outcome = OpenEntry(opened.Target, opened.File, opened.Status);
    if (outcome == TOpenOutcome::Opened) return opened;
    if (outcome == TOpenOutcome::Refused || lookUp == kLookUps) throw FileError("Cannot create file", name);
  }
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
bool Reserve(int fd, off_t oldSize, std::size_t size, TWriteSignalGuard& signals) {
  if (size == 0) return true;
  if (!WithinSizeLimit(size)) return false;
  const auto length = static_cast<off_t>(size);
  // Reserves the blocks and keeps the size: nothing of the file changes.
  int result;
  while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
  }
  if (result == 0) return true;
  signals.Failed(errno);
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  // A file system that reserves nothing ahead: the old text's blocks hold as
  // much as it had; beyond that the file grows first, and shrinks back to its
  // old size when it cannot.
  if (length <= oldSize) return true;
  const int grown = ::posix_fallocate(fd, oldSize, length - oldSize);
  if (grown == 0) return true;
  signals.Failed(grown);
  const int truncated = ::ftruncate(fd, oldSize);
  (void)truncated;
  return false;
}

// Writes text over what the open file holds. A plain file is locked against
// other saves, its space is reserved, then it is written, cut to the new
// length and synced; anything else (a pipe, a terminal, a device) is written
// as it is.
void WriteOpenFile(TFileHandle& file, const fs::path& name, std::string_view text, TWriteSignalGuard& signals) {
  struct stat st {};
  bool written = ::fstat(file.Get(), &st) == 0;
  if (written && S_ISREG(st.st_mode)) {
    written = LockForWriting(file.Get()) && ::fstat(file.Get(), &st) == 0 &&
              Reserve(file.Get(), st.st_size, text.size(), signals) && WriteAll(file.Get(), text, signals) &&
              ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 && ::fsync(file.Get()) == 0;
  } else if (written) {
    written = WriteAll(file.Get(), text, signals);
  }
  written = file.Close() && written;
  if (!written) throw FileError("Cannot write file", name);
}

// A scratch file created beside an entry of folder, removed again unless it
// was kept: whatever fails, no scratch file stays behind.
class TScratchFile {
public:
  // Creates a new scratch file, open for reading and writing; File() holds
  // none and Error() tells why when that fails.
  TScratchFile(int folder, const std::string& leaf, mode_t mode) : folder_(folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = ScratchNameFor(leaf);
      file_ = TFileHandle(::openat(folder, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (file_ || errno != EEXIST) break;
    }
    error_ = file_ ? 0 : errno;
    kept_ = !file_;  // nothing of its own to remove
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

// A plain file written through a scratch file beside it, which takes the
// file's place once the text is complete: a write that fails leaves the old
// file as it was, and a hard link to the old file is split, not written
// through. Where no scratch file can take the file's place (a folder the user
// may not write, someone else's file in a folder with the sticky bit,
// attributes that cannot be carried over), the text is gathered and written
// into the old file in place (WriteOpenFile).
class TReplacement {
public:
  // opened is an existing plain file, open for writing, or none for a new
  // file. With keepOtherNames set, an old file that has other names too (hard
  // links) is never written in place: a scratch file must take its place, or
  // the save is refused with "Cannot create file". Raises "Cannot create file"
  // when no scratch file can be made for a new file.
  TReplacement(TOpened opened, const fs::path& name, bool keepOtherNames)
      : opened_(std::move(opened)), name_(name), keepOtherNames_(keepOtherNames) {
    const bool exists = static_cast<bool>(opened_.File);
    scratch_.emplace(opened_.Target.Folder.Get(), opened_.Target.Leaf, exists ? 0600 : 0666);
    if (!scratch_->File()) {
      const int error = scratch_->Error();
      if (!exists || (error != EACCES && error != EPERM)) throw FileError("Cannot create file", name_);
      ChooseInPlace();
    } else if (exists && !TakeAttributes(scratch_->File().Get(), opened_.File.Get(), opened_.Status)) {
      ChooseInPlace();
    }
  }

  // Adds bytes to the new text. A failure shows at Commit.
  void Write(std::string_view bytes, TWriteSignalGuard& signals) {
    if (!scratch_) {
      gathered_.append(bytes);
      return;
    }
    if (failed_) return;
    size_ += bytes.size();
    failed_ = !WithinSizeLimit(size_) || !WriteAll(scratch_->File().Get(), bytes, signals);
  }

  // Puts the new text in the file's place. Raises "Cannot write file" when
  // it could not be written in full (the old file stays as it was), and
  // "Cannot create file" when it cannot take the place of what the name
  // stands for.
  void Commit(TWriteSignalGuard& signals) {
    if (!scratch_) {
      WriteOpenFile(opened_.File, name_, gathered_, signals);
      return;
    }
    const bool exists = static_cast<bool>(opened_.File);
    TFileHandle& file = scratch_->File();
    // The text of a file that replaces another must be on the disk before the
    // name moves, or a crash could leave an empty file where the old one was.
    bool written = !failed_ && (!exists || ::fsync(file.Get()) == 0);
    // Kept open to read the text back, should the old file have to be
    // written in place after all.
    TFileHandle text(exists ? ::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0) : -1);
    written = file.Close() && written && (!exists || text);
    if (!written) throw FileError("Cannot write file", name_);
    if (scratch_->Rename(opened_.Target.Leaf)) return;
    // Someone else's file in a folder with the sticky bit.
    const int error = errno;
    scratch_->Discard();
    if (!exists || (error != EACCES && error != EPERM)) throw FileError("Cannot create file", name_);
    const bool read = ReadAll(text.Get(), gathered_);
    scratch_.reset();
    if (!read) throw FileError("Cannot write file", name_);
    ChooseInPlace();
    WriteOpenFile(opened_.File, name_, gathered_, signals);
  }

private:
  // From now on the text is gathered for the old file itself, unless that
  // would write through a hard link that must be kept: then the save is
  // refused.
  void ChooseInPlace() {
    if (scratch_) {
      scratch_->Discard();
      scratch_.reset();
    }
    struct stat st {};
    if (keepOtherNames_ && (::fstat(opened_.File.Get(), &st) != 0 || st.st_nlink > 1))
      throw FileError("Cannot create file", name_);
  }

  TOpened opened_;  // before scratch_, whose folder it holds open
  fs::path name_;
  bool keepOtherNames_;
  std::optional<TScratchFile> scratch_;  // none: the old file is written in place
  std::string gathered_;                 // the text for an in-place write
  std::size_t size_ = 0;                 // what was written into the scratch file
  bool failed_ = false;                  // a write into the scratch file failed
};

void SaveText(const fs::path& name, std::string_view text) {
  TWriteSignalGuard signals;
  TOpened opened = OpenTarget(name);
  if (opened.Direct()) {
    WriteOpenFile(opened.File, name, text, signals);
    return;
  }
  TReplacement replacement(std::move(opened), name, false);
  replacement.Write(text, signals);
  replacement.Commit(signals);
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

// The replacement of an existing picture file; in the namespace of the
// header's declaration.
namespace detail {
class TFileWriterReplacement : public TReplacement {
public:
  using TReplacement::TReplacement;
};
}  // namespace detail

TFileWriter::TFileWriter(const fs::path& path) : path_(path) {
  for (int lookUp = 1;; ++lookUp) {
    TOpened opened = OpenTarget(path);
    if (opened.Direct()) {
      fd_ = opened.File.Release();
      return;
    }
    if (opened.File) {
      // An existing file is replaced as SaveTextToFile replaces one, but a
      // name of the picture's is never a way into a file of other names.
      replacement_ = std::make_unique<detail::TFileWriterReplacement>(std::move(opened), path, true);
      return;
    }
    // A new file is created only where none stands: when one appears in the
    // meantime, the name is looked up again.
    fd_ = ::openat(opened.Target.Folder.Get(), opened.Target.Leaf.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST || lookUp == kLookUps) throw FileError("Cannot create file", path);
  }
}

void TFileWriter::Flush() {
  if (pending_.empty()) return;
  TWriteSignalGuard signals;
  if (replacement_)
    replacement_->Write(pending_, signals);
  else if (!failed_ && !WriteAll(fd_, pending_, signals))
    failed_ = true;
  pending_.clear();
}

void TFileWriter::Close() {
  if (fd_ < 0 && !replacement_) return;
  Flush();
  if (const std::unique_ptr<detail::TFileWriterReplacement> replacement = std::move(replacement_)) {
    TWriteSignalGuard signals;
    replacement->Commit(signals);
    return;
  }
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (failed_ || !closed) throw FileError("Cannot write file", path_);
}

#else

namespace detail {
class TFileWriterReplacement {};
}  // namespace detail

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

void TFileWriter::Close() {
  if (fd_ < 0) return;
  Flush();
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (failed_ || !closed) throw FileError("Cannot write file", path_);
}

#endif

TFileWriter::~TFileWriter() {
  try {
    Close();
  } catch (...) {
    // A failure when the file is closed without Close goes unreported.
  }
}

void TFileWriter::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kBlockSize) Flush();
}

}  // namespace vexolin
