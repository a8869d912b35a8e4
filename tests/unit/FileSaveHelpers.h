// Helpers of the tests of saving files: the users, folders, FIFOs and
// documents that a hostile or an unlucky user would put in a save's way.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "ExamplePictureAdapter.h"
#include "ExceptionMessage.h"
#include "ScratchFiles.h"
#include "VexolinXHTML.h"
#include "VxCodePages.h"
#include "VxFiles.h"

namespace vexolin::test {

namespace fs = std::filesystem;

// A user id that no test runs as and that owns nothing else.
constexpr uid_t kStranger = 4242;

// What a save raises; "(saved)" when it raises nothing.
inline std::string SaveMessage(const fs::path& path, const std::string& text) {
  const std::string message = ExceptionMessage([&] { SaveTextToFile(path, text); });
  return message == "(no exception)" ? "(saved)" : message;
}

// A file of the user's, holding old, in a folder that the user may not
// write, so that no scratch file can stand beside it.
inline fs::path UsersFileInReadOnlyFolder(const TScratchDir& dir, const TUnprivilegedUser& user, const std::string& old) {
  const fs::path folder = dir / "read-only";
  const fs::path p = folder / "out.html";
  fs::create_directory(folder);
  WriteFile(p, old);
  EXPECT_TRUE(user.Give(p));
  EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
  EXPECT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  return p;
}

inline std::string Quoted(const char* message, const fs::path& p) {
  return std::string(message) + " \"" + FileNameForMessage(p) + "\"";
}

inline ino_t InodeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

inline int ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Everything a pipe holds until its writers are gone, or what it holds now
// when it is read without waiting.
inline std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

inline std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The bytes of an access control list as the system keeps it in the
// attribute system.posix_acl_access: a version, then (tag, permissions, id)
// entries sorted by tag and id.
struct TAclEntry {
  std::uint16_t Tag;
  std::uint16_t Perm;
  std::uint32_t Id;
};
inline std::string AclBytes(const std::vector<TAclEntry>& entries) {
  std::string bytes;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(2, 4);
  for (const auto& e : entries) {
    put(e.Tag, 2);
    put(e.Perm, 2);
    put(e.Id, 4);
  }
  return bytes;
}
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

// rw- for the owner, r-- for the group and others, and none at all for the
// stranger: a file of mode 0644 that shuts one user out.
inline std::string ShutOutStranger() {
  return AclBytes({{kUserObj, 6, kNoId}, {kUser, 0, kStranger}, {kGroupObj, 4, kNoId}, {kMask, 4, kNoId}, {kOther, 4, kNoId}});
}

// The value of an extended attribute; "(none)" when the file has none of
// that name.
inline std::string Attribute(const fs::path& p, const char* name) {
  char buffer[1024];
  const ssize_t n = ::getxattr(p.c_str(), name, buffer, sizeof buffer);
  return n < 0 ? std::string("(none)") : std::string(buffer, static_cast<std::size_t>(n));
}

// A FIFO that the test reads without waiting, as the user who made it would
// read what others write into it.
class TFifo {
public:
  explicit TFifo(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0666) == 0) reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  }
  ~TFifo() {
    if (reader_ >= 0) ::close(reader_);
  }
  TFifo(const TFifo&) = delete;
  TFifo& operator=(const TFifo&) = delete;

  bool Ready() const { return reader_ >= 0; }
  // What has been written into the FIFO since the last call.
  std::string Take() { return Drain(reader_); }

private:
  int reader_ = -1;
};

// The file of the user whom another user attacks: "victim's", which the user
// alone may read and write. False when it cannot be made so.
inline bool WriteVictimsFile(const fs::path& victim, const TUnprivilegedUser& user) {
  WriteFile(victim, "victim's");
  return user.Give(victim) && ::chmod(victim.c_str(), 0600) == 0;
}

// A folder like /tmp: everyone may write it, and it has the sticky bit.
inline void MakeSharedFolder(const fs::path& folder, uid_t owner, mode_t mode = 01777) {
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

// The scratch files that saves left in folder.
inline std::vector<std::string> ScratchFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".vxtmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

// A document with one metafile picture of size bytes, which the picture
// adapter writes as it is behind its header.
inline std::string DocumentWithPicture(std::size_t size) {
  std::string rtf = "{\\rtf1\\ansi a{\\pict\\wmetafile8 ";
  for (std::size_t i = 0; i < size; ++i) rtf += "0a";
  return rtf + "}\\par}";
}

// Converts the file in into out with the picture adapter that writes picture
// files; the error that the conversion logged, or "(saved)".
inline std::string ConvertWithPictures(const fs::path& in, const fs::path& out) {
  TZRVexolinXHTML vx;
  std::string error;
  vx.SetOnLog([&](TObject*, TLogLevel level, const std::string& text) {
    if (level >= logError && error.empty()) error = text;
  });
  vx.SetConvertPictures(true);
  vx.SetPictureAdapter(std::make_shared<TWMFAdapter>());
  const std::string raised = ExceptionMessage([&] { vx.ConvertFile(in, out); });
  if (raised != "(no exception)") return raised;
  return error.empty() ? "(saved)" : error;
}

// Saves each of texts into p in a process of its own, all at once, rounds
// times each, as the unprivileged user when asUser is given; the number of
// saves that failed.
inline int SaveAtOnce(const fs::path& p, const std::set<std::string>& texts, int rounds,
                      const TUnprivilegedUser* asUser) {
  // The children wait until the last one is ready, then all save at once;
  // each exits with the number of its saves that failed.
  int start[2];
  if (::pipe(start) != 0) return -1;
  std::vector<pid_t> children;
  for (const auto& text : texts) {
    const pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      ::close(start[1]);
      char go;
      while (::read(start[0], &go, 1) < 0 && errno == EINTR) {
      }
      if (asUser && asUser->SwitchesUser && (::setgid(asUser->Gid) != 0 || ::setuid(asUser->Uid) != 0))
        ::_exit(255);
      int failed = 0;
      for (int round = 0; round < rounds; ++round)
        if (SaveMessage(p, text) != "(saved)") ++failed;
      ::_exit(failed);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  int failed = static_cast<int>(texts.size() - children.size()) * rounds;
  for (const pid_t pid : children) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    failed += WIFEXITED(status) ? WEXITSTATUS(status) : rounds;
  }
  return failed;
}

}  // namespace vexolin::test
