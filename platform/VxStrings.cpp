#include "VxStrings.h"

#include <cstdio>
#include <fstream>
#include <ios>
#include <iterator>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#define VX_POSIX_FILES 1
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "VxCodePages.h"
#include "VxException.h"

namespace vexolin {

namespace {

namespace fs = std::filesystem;

// "Cannot open file", "Cannot create file" and the like, with the file's
// name in quotation marks.
Exception FileError(const char* message, const fs::path& path) {
  return Exception(std::string(message) + " \"" + Utf16ToAnsi(path.u16string()) + "\"");
}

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

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a name stands for: symbolic links are followed to the file they
// point to, also when that file does not exist yet.
fs::path FollowLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) break;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;  // still a link after 40 hops: a loop, which fails to open
}

// Writes text over the file itself: used where no scratch file can stand
// beside it.
void WriteInPlace(const fs::path& target, const fs::path& name, std::string_view text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError("Cannot create file", name);
  bool written = WriteAll(fd, text);
  written = ::close(fd) == 0 && written;
  if (!written) throw FileError("Cannot write file", name);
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

// Gives the scratch file the owner, group and permission bits of the file it
// replaces. Only root may give a file away, and only a member of a group may
// give it that group; otherwise the file belongs to the user who saves it.
void TakeAttributes(int fd, const struct stat& original) {
  struct stat scratch {};
  const bool sameOwner =
      ::fstat(fd, &scratch) == 0 && scratch.st_uid == original.st_uid && scratch.st_gid == original.st_gid;
  if (!sameOwner && ::fchown(fd, original.st_uid, original.st_gid) != 0) {
    // Not root: the group alone, where the user belongs to it.
    const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
    (void)groupOnly;
  }
  ::fchmod(fd, original.st_mode & 07777);
}

// Writes text into the file that name stands for, following symbolic links.
// An existing file keeps its permission bits (and, for root, its owner and
// group); a new one gets 0666 less the umask. The text goes to a scratch file
// beside the file first, which then takes its place, so that a failed write
// never leaves half a file. Where the folder takes no new file, an existing
// file is written in place.
void SaveText(const fs::path& name, std::string_view text) {
  const fs::path target = FollowLinks(name);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw FileError("Cannot create file", name);
  // Devices, pipes and the like are written as they are; a folder fails there.
  if (exists && !S_ISREG(st.st_mode)) {
    WriteInPlace(target, name, text);
    return;
  }
  // A file that the user may not write is not replaced either.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    throw FileError("Cannot create file", name);

  fs::path scratch;
  const int fd = CreateScratch(target, exists ? 0600 : 0666, scratch);
  if (fd < 0) {
    if (!exists || (errno != EACCES && errno != EPERM)) throw FileError("Cannot create file", name);
    WriteInPlace(target, name, text);
    return;
  }
  if (exists) TakeAttributes(fd, st);
  // The text of a file that replaces another must be on the disk before the
  // name moves, or a crash could leave an empty file where the old one was.
  bool written = WriteAll(fd, text) && (!exists || ::fsync(fd) == 0);
  written = ::close(fd) == 0 && written;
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

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string_view NameOf(std::string_view line) {
  auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

}  // namespace

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int TStringList::Add(std::string line) {
  lines_.push_back(std::move(line));
  return Count() - 1;
}

void TStringList::Insert(int index, std::string line) {
  if (index < 0 || index > Count()) ThrowListIndexError(index);
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  lines_.erase(lines_.begin() + index);
}

const std::string& TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  return lines_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, std::string line) {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  lines_[static_cast<std::size_t>(index)] = std::move(line);
}

std::string TStringList::GetText() const {
  std::size_t size = 0;
  for (const auto& l : lines_) size += l.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& l : lines_) {
    text += l;
    text += "\r\n";
  }
  return text;
}

void TStringList::SetText(std::string_view text) {
  lines_.clear();
  std::size_t start = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < n) lines_.emplace_back(text.substr(start));
}

std::string TStringList::GetName(int index) const { return std::string(NameOf(Get(index))); }

std::string TStringList::GetValueFromIndex(int index) const {
  const std::string& line = Get(index);
  auto eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    if (line.find('=') == std::string_view::npos) {
      // A line without "=" has the empty name.
      if (name.empty()) return static_cast<int>(i);
      continue;
    }
    if (SameTextAscii(NameOf(line), name)) return static_cast<int>(i);
  }
  return -1;
}

std::string TStringList::GetValue(std::string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : GetValueFromIndex(i);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
  line += value;
  int i = IndexOfName(name);
  if (i < 0)
    Add(std::move(line));
  else
    Put(i, std::move(line));
}

int TStringList::IndexOf(std::string_view line) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i] == line) return static_cast<int>(i);
  return -1;
}

void TStringList::LoadFromFile(const std::filesystem::path& path) {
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
  if (starts("\xEF\xBB\xBF")) {
    SetText(Utf16ToAnsi(Utf8ToUtf16(std::string_view(bytes).substr(3))));
  } else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      wide.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    SetText(Utf16ToAnsi(wide));
  } else {
    SetText(bytes);
  }
}

void TStringList::SaveToFile(const std::filesystem::path& path) const { SaveText(path, GetText()); }

std::string CrLfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    out.append(text, start, i - start);
    out += "\r\n";
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) {
    out.append(text, start);
    out += "\r\n";
  }
  return out;
}

void SaveTextToFile(const std::filesystem::path& path, std::string_view text) { SaveText(path, text); }

}  // namespace vexolin
