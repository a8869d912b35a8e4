// Saving a file as a hostile or an unlucky user would meet it: links planted
// in shared folders, names that stand for pipes and open files, full disks and
// size limits, several processes at once, access control lists, and names
// that are not UTF-8.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "FileSaveHelpers.h"
#include "MetafileBytes.h"
#include "StubPictureAdapter.h"
#include "VxSizedRead.h"

using namespace vexolin;
using namespace vexolin::test;
namespace fs = std::filesystem;

// ------------------------------------------------------ links in /tmp-like folders

TEST(FileSave, LinksInSharedStickyFoldersAreFollowedOnlyWhenTrusted) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  TScratchDir dir;
  const fs::path victim = dir / "victim.html";
  const fs::path shared = dir / "shared";  // like /tmp: everyone writes, sticky
  const fs::path strangers = dir / "strangers";  // a shared folder of the stranger's
  const fs::path unsticky = dir / "unsticky";  // everyone writes, but no sticky bit
  for (const auto& [folder, owner, mode] : {std::tuple{shared, uid_t{0}, 01777}, std::tuple{strangers, kStranger, 01777},
                                           std::tuple{unsticky, uid_t{0}, 0777}}) {
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(mode)), 0);
  }
  auto link = [](const fs::path& target, const fs::path& at, uid_t owner) {
    fs::create_symlink(target, at);
    return ::lchown(at.c_str(), owner, owner) == 0;
  };
  ASSERT_TRUE(link(victim, shared / "report.html", kStranger));
  ASSERT_TRUE(link(dir / "made-by-link.html", shared / "dangling.html", kStranger));
  ASSERT_TRUE(link(victim, shared / "mine.html", 0));
  ASSERT_TRUE(link(victim, strangers / "owners.html", kStranger));
  ASSERT_TRUE(link(victim, unsticky / "report.html", kStranger));
  ASSERT_TRUE(link(shared / "report.html", dir / "chain.html", 0));  // a trusted link to an untrusted one

  struct Case {
    const char* name;
    fs::path path;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link in a shared folder", shared / "report.html", false},
      {"another user's dangling link", shared / "dangling.html", false},
      {"a chain that passes such a link", dir / "chain.html", false},
      {"the saver's own link", shared / "mine.html", true},
      {"the folder owner's link", strangers / "owners.html", true},
      {"another user's link in a folder without the sticky bit", unsticky / "report.html", true},
  };
  for (const auto& c : cases) {
    WriteFile(victim, "victim's");
    const std::string result = SaveMessage(c.path, "new");
    if (c.followed) {
      EXPECT_EQ(result, "(saved)") << c.name;
      EXPECT_EQ(ReadFile(victim), "new") << c.name;
    } else {
      EXPECT_EQ(result, Quoted("Cannot create file", c.path)) << c.name;
      EXPECT_EQ(ReadFile(victim), "victim's") << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(c.path)) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir / "made-by-link.html"));
  // Nothing was left behind in the shared folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 3);
}

// Another user may put an entry under the name that the victim saves, in a
// shared folder: a link to a file of the victim's, or a file or FIFO of their
// own from which they read what the victim writes. The output and the
// picture files beside it refuse all of them; the user's own entries, the
// folder owner's and those of a folder without the sticky bit are written.
TEST(FileSave, OtherUsersEntriesInSharedFoldersAreNeitherFollowedNorWritten) {
  const TUnprivilegedUser user;
  if (!user.SwitchesUser) GTEST_SKIP() << "entries of another user need root to make";
  TScratchDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const fs::path victim = dir / "victim.html";
  const fs::path in = dir / "in.rtf";
  WriteFile(in, DocumentWithPicture(4));

  enum TKind { kLink, kDanglingLink, kFile, kFifo };
  const struct {
    const char* what;
    TKind kind;
    uid_t owner;
    mode_t folderMode;
    bool written;
  } cases[] = {
      {"another user's link to the victim's file", kLink, kStranger, 01777, false},
      {"another user's dangling link", kDanglingLink, kStranger, 01777, false},
      {"another user's file", kFile, kStranger, 01777, false},
      {"another user's FIFO", kFifo, kStranger, 01777, false},
      {"the user's own file", kFile, user.Uid, 01777, true},
      {"the folder owner's file", kFile, 0, 01777, true},
      {"another user's file in a folder without the sticky bit", kFile, kStranger, 0777, true},
      // A team's folder: sticky, and its group may write it.
      {"another user's file in a sticky folder that its group may write", kFile, kStranger, 01775, false},
      {"another user's FIFO in a sticky folder that its group may write", kFifo, kStranger, 03775, false},
      {"another user's link in a sticky folder that its group may write", kLink, kStranger, 01775, false},
  };
  // The output itself, and the first picture file of a conversion into
  // doc.html in the same folder.
  const struct {
    const char* road;
    const char* name;
    std::function<std::string(const fs::path& output)> write;
  } roads[] = {
      {"output", "doc.html", [&](const fs::path& output) { return SaveMessage(output, "new"); }},
      {"picture file", "doc_1.wmf", [&](const fs::path& output) { return ConvertWithPictures(in, output); }},
  };
  int n = 0;
  for (const auto& road : roads) {
    for (const auto& c : cases) {
      const std::string what = std::string(road.road) + ", " + c.what;
      const fs::path folder = dir / ("shared" + std::to_string(++n));
      MakeSharedFolder(folder, 0, c.folderMode);
      const fs::path entry = folder / road.name;
      ASSERT_TRUE(WriteVictimsFile(victim, user));
      std::unique_ptr<TFifo> fifo;
      switch (c.kind) {
        case kLink: fs::create_symlink(victim, entry); break;
        case kDanglingLink: fs::create_symlink(dir / "made-by-link", entry); break;
        case kFile: WriteFile(entry, "owner's"); break;
        case kFifo: fifo = std::make_unique<TFifo>(entry); break;
      }
      ASSERT_TRUE(!fifo || fifo->Ready()) << what;
      ASSERT_EQ(::lchown(entry.c_str(), c.owner, c.owner), 0) << what;
      if (c.kind == kFile || c.kind == kFifo) {
        ASSERT_EQ(::chmod(entry.c_str(), 0666), 0);
      }

      const fs::path output = folder / "doc.html";
      const bool picture = entry != output;
      const std::string result = user.Run([&] { return road.write(output); });
      if (c.written) {
        EXPECT_EQ(result, "(saved)") << what;
        EXPECT_NE(ReadFile(entry), "owner's") << what;
        if (picture) {
          EXPECT_NE(ReadFile(output).find("<img src=\"doc_1.wmf\""), std::string::npos) << what;
        }
        continue;
      }
      EXPECT_EQ(result, Quoted("Cannot create file", entry)) << what;
      // A picture that cannot be written leaves no output behind that names it.
      EXPECT_FALSE(picture && fs::exists(output)) << what;
      EXPECT_EQ(ReadFile(victim), "victim's") << what;
      EXPECT_FALSE(fs::exists(dir / "made-by-link")) << what;
      if (c.kind == kFile) {
        EXPECT_EQ(ReadFile(entry), "owner's") << what;
      }
      if (fifo) {
        EXPECT_EQ(fifo->Take(), "") << what;
      }
      EXPECT_TRUE(ScratchFilesIn(folder).empty()) << what;
    }
  }
}

// ------------------------------------------------------------- picture files

// A hard link under the name of the next picture file (doc_1.wmf beside
// doc.html) leads to a file of the user's own, so it passes the rule for
// shared folders. The picture file takes the link's place as a new file, and
// the file that the link led to stays as it was. Where the picture could only
// be written in place, that is through the link, it is refused, and the old
// output stays as it was.
TEST(FileSave, APictureFileSplitsAHardLinkUnderItsName) {
  const TUnprivilegedUser user;
  if (!user.SwitchesUser) GTEST_SKIP() << "a link to a file of the user's in another user's place needs root to make";
  TScratchDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const fs::path victim = dir / "victim.html";
  const fs::path in = dir / "in.rtf";
  WriteFile(in, DocumentWithPicture(4));
  const std::string picture = ToString(Concat(MetafileHeader(0, 0), {0x0a, 0x0a, 0x0a, 0x0a}));
  const struct {
    const char* what;
    uid_t folderOwner;
    mode_t folderMode;
    bool written;
  } cases[] = {
      {"a shared folder", 0, 01777, true},
      {"a folder of the user's", user.Uid, 0755, true},
      {"a folder that the user may not write", 0, 0755, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path folder = dir / ("folder" + std::to_string(++n));
    MakeSharedFolder(folder, c.folderOwner, c.folderMode);
    const fs::path output = folder / "doc.html";
    const fs::path entry = folder / "doc_1.wmf";
    WriteFile(output, "the old page");
    ASSERT_TRUE(user.Give(output));
    ASSERT_TRUE(WriteVictimsFile(victim, user));
    fs::create_hard_link(victim, entry);

    const std::string result = user.Run([&] { return ConvertWithPictures(in, output); });
    EXPECT_EQ(ReadFile(victim), "victim's") << c.what;
    EXPECT_EQ(fs::hard_link_count(victim), c.written ? 1u : 2u) << c.what;
    if (c.written) {
      EXPECT_EQ(result, "(saved)") << c.what;
      EXPECT_EQ(ReadFile(entry), picture) << c.what;
      EXPECT_NE(ReadFile(output).find("<img src=\"doc_1.wmf\""), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(result, Quoted("Cannot create file", entry)) << c.what;
      EXPECT_EQ(ReadFile(output), "the old page") << c.what;
    }
    EXPECT_TRUE(ScratchFilesIn(folder).empty()) << c.what;
  }
}

// Where a picture file can only be written in place (a folder that the user
// may not write), it is written over the old file and cut to the picture's
// length: nothing of a longer old file stays behind the picture.
TEST(FileSave, APictureWrittenInPlaceLeavesNothingOfALongerOldFile) {
  const TUnprivilegedUser user;
  if (!user.Unavailable.empty()) GTEST_SKIP() << user.Unavailable;
  TScratchDir dir;
  const fs::path in = dir / "in.rtf";
  WriteFile(in, DocumentWithPicture(4));
  const fs::path output = UsersFileInReadOnlyFolder(dir, user, "the old page");
  const fs::path picture = output.parent_path() / "out_1.wmf";
  ::chmod(output.parent_path().c_str(), 0755);
  WriteFile(picture, std::string(1000, 'o'));
  ASSERT_TRUE(user.Give(picture));
  ::chmod(output.parent_path().c_str(), 0555);
  const ino_t before = InodeOf(picture);

  EXPECT_EQ(user.Run([&] { return ConvertWithPictures(in, output); }), "(saved)");
  EXPECT_EQ(ReadFile(picture), ToString(Concat(MetafileHeader(0, 0), {0x0a, 0x0a, 0x0a, 0x0a})));
  EXPECT_EQ(InodeOf(picture), before);
  EXPECT_NE(ReadFile(output).find("<img src=\"out_1.wmf\""), std::string::npos);
  ::chmod(output.parent_path().c_str(), 0755);
}

// A picture file that cannot be made or written fails the file conversion
// with its error, and the output file of an earlier conversion stays as it
// was: a good page is neither emptied nor replaced by one that names a
// picture that is not there.
TEST(FileSave, APictureThatCannotBeWrittenKeepsTheOldOutput) {
  const TUnprivilegedUser user;
  TScratchDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const fs::path in = dir / "in.rtf";
  WriteFile(in, DocumentWithPicture(8000));
  const std::string old = "the old page\r\n";
  // Converts in into folder/doc.html, where the old page is; what the
  // conversion raised, then "|" and what the output file holds after it.
  const auto convert = [&](const fs::path& folder) {
    TZRVexolinXHTML vx;
    vx.SetConvertPictures(true);
    vx.SetPictureAdapter(std::make_shared<TWMFAdapter>());
    const std::string raised = ExceptionMessage([&] { vx.ConvertFile(in, folder / "doc.html"); });
    return raised + "|" + ReadFile(folder / "doc.html");
  };
  const struct {
    const char* what;
    const char* message;
    std::function<std::string(const fs::path& folder)> run;  // "(skip) why" when it cannot run here
  } cases[] = {
      {"another user's file under the picture's name", "Cannot create file",
       [&](const fs::path& folder) {
         if (!user.SwitchesUser) return std::string("(skip) another user's file needs root to make");
         MakeSharedFolder(folder, 0);
         WriteFile(folder / "doc.html", old);
         WriteFile(folder / "doc_1.wmf", "stranger's");
         if (!user.Give(folder / "doc.html") || ::chown((folder / "doc_1.wmf").c_str(), kStranger, kStranger) != 0)
           return std::string("(no owner)");
         return user.Run([&] { return convert(folder); });
       }},
      {"the file-size limit", "Cannot write file",
       [&](const fs::path& folder) {
         fs::create_directory(folder);
         WriteFile(folder / "doc.html", old);
         // SIGXFSZ keeps its default action in the child.
         return TUnprivilegedUser::RunInChild([&] {
           const rlimit limit{4096, 4096};
           if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("(no limit)");
           return convert(folder);
         });
       }},
      {"a full disk", "Cannot write file",
       [&](const fs::path& folder) {
         fs::create_directory(folder);
         // A child mounts a 256 KB file system that only it sees and fills it.
         const std::string result = TUnprivilegedUser::RunInChild([&] {
           if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
               ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
             return std::string("(skip) this machine mounts no file system for a test");
           WriteFile(folder / "doc.html", old);
           WriteFile(folder / "filler", std::string(1 << 20, 'f'));  // stops when the disk is full
           return convert(folder);
         });
         return result;
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path folder = dir / ("folder" + std::to_string(++n));
    const std::string result = c.run(folder);
    if (result.rfind("(skip)", 0) == 0) {
      std::cout << "[ SKIPPED  ] " << c.what << ": " << result << "\n";
      continue;
    }
    EXPECT_EQ(result, Quoted(c.message, folder / "doc_1.wmf") + "|" + old) << c.what;
  }
}

// Another user swaps their FIFO and a link to the victim's file under the
// name that the victim saves, again and again, so that the name may stand for
// the one when it is looked at and for the other when it is opened. Whatever
// each save finds, it never writes the victim's file: in a shared folder of
// root's, where the other user's FIFO and link are both refused, and in one of
// the other user's, where their FIFO may be written but a third user's link
// may not be followed.
TEST(FileSave, ANameSwappedBetweenFifoAndLinkNeverLeadsToTheVictimsFile) {
  const TUnprivilegedUser user;
  if (!user.SwitchesUser) GTEST_SKIP() << "entries of other users need root to make";
  TScratchDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const fs::path victim = dir / "victim.html";
  const struct {
    const char* what;
    uid_t folderOwner;
    uid_t linkOwner;
  } cases[] = {
      {"root's shared folder", 0, kStranger},
      {"the swapper's shared folder", kStranger, kStranger + 1},
  };
  constexpr int kSwaps = 100000;
  int n = 0;
  for (const auto& c : cases) {
    const fs::path folder = dir / ("shared" + std::to_string(++n));
    MakeSharedFolder(folder, c.folderOwner);
    const fs::path name = folder / "report.html";
    const fs::path other = folder / "other";
    ASSERT_TRUE(WriteVictimsFile(victim, user));
    TFifo fifo(name);
    ASSERT_TRUE(fifo.Ready());
    ASSERT_EQ(::lchown(name.c_str(), kStranger, kStranger), 0);
    fs::create_symlink(victim, other);
    ASSERT_EQ(::lchown(other.c_str(), c.linkOwner, c.linkOwner), 0);

    // The swapper's end of the pipe closes when it has swapped kSwaps times.
    int swapping[2];
    ASSERT_EQ(::pipe(swapping), 0);
    const pid_t swapper = ::fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
      ::close(swapping[0]);
      if (::setgid(kStranger) != 0 || ::setuid(kStranger) != 0) ::_exit(2);
      for (int i = 0; i < kSwaps; ++i)
        if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) != 0) ::_exit(3);
      ::_exit(0);
    }
    ::close(swapping[1]);
    // The victim saves until the swapper is done: each save writes the FIFO
    // or is refused, and the victim's file stays as it was.
    const std::string result = user.Run([&] {
      ::fcntl(swapping[0], F_SETFL, O_NONBLOCK);
      int saves = 0;
      std::string unexpected;
      for (char c; ::read(swapping[0], &c, 1) != 0;) {
        const std::string message = SaveMessage(name, "new");
        ++saves;
        if (message != "(saved)" && message != Quoted("Cannot create file", name)) unexpected = message;
        fifo.Take();
        if (ReadFile(victim) != "victim's") return "the victim's file was written at save " + std::to_string(saves);
      }
      return unexpected.empty() ? std::string("the victim's file is as it was") : unexpected;
    });
    ::close(swapping[0]);
    int status = 0;
    ::waitpid(swapper, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    EXPECT_EQ(result, "the victim's file is as it was") << c.what;
  }
}

// ------------------------------------------------ names that are not plain files

TEST(FileSave, PipesAndOpenFilesAreWrittenThroughTheSystem) {
  // A pipe, by /proc/self/fd/N and /dev/fd/N.
  for (const std::string prefix : {"/proc/self/fd/", "/dev/fd/"}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EQ(SaveMessage(prefix + std::to_string(fds[1]), "through the pipe"), "(saved)") << prefix;
    ::close(fds[1]);
    EXPECT_EQ(Drain(fds[0]), "through the pipe") << prefix;
    ::close(fds[0]);
  }

  // Standard output, when it is a pipe.
  const std::string piped = TUnprivilegedUser::RunInChild([] {
    int fds[2];
    if (::pipe(fds) != 0 || ::dup2(fds[1], STDOUT_FILENO) < 0) return std::string("(no pipe)");
    ::close(fds[1]);
    const std::string result = SaveMessage("/dev/stdout", "to standard output");
    ::close(STDOUT_FILENO);
    return result + " " + Drain(fds[0]);
  });
  EXPECT_EQ(piped, "(saved) to standard output");

  // An open file, also one that has been deleted: it is written, and no
  // stray file named after it appears.
  TScratchDir dir;
  for (const bool deleted : {false, true}) {
    const fs::path p = dir / "open.html";
    WriteFile(p, "old text that is longer");
    const int fd = ::open(p.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    if (deleted) fs::remove(p);
    EXPECT_EQ(SaveMessage(FdPath(fd), "new"), "(saved)") << deleted;
    EXPECT_EQ(ReadFile(FdPath(fd)), "new") << deleted;
    EXPECT_EQ(fs::exists(p), !deleted);
    ::close(fd);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), deleted ? 0 : 1);
  }
}

TEST(FileSave, APipeWithoutReaderIsAFailedWriteNotASignal) {
  const std::string result = TUnprivilegedUser::RunInChild([] {
    std::signal(SIGPIPE, SIG_DFL);
    int fds[2];
    if (::pipe(fds) != 0) return std::string("(no pipe)");
    ::close(fds[0]);
    const std::string message = SaveMessage(FdPath(fds[1]), "nobody reads this");
    // The signal is neither delivered later nor left pending.
    sigset_t pending;
    sigpending(&pending);
    return message + (sigismember(&pending, SIGPIPE) ? " (SIGPIPE pending)" : "");
  });
  EXPECT_EQ(result.substr(0, 18), "Cannot write file ") << result;
  EXPECT_EQ(result.find("pending"), std::string::npos) << result;
}

// A save takes only the signal that a write of its own raised. A host that
// blocks SIGPIPE and SIGXFSZ, to read them with sigwait or signalfd, finds
// every other one still pending after the save: one sent to the process
// before the save or while it ran, and one that was pending for the saving
// thread itself before its own write to a pipe without reader raised the
// same signal again (the system keeps the two as one).
TEST(FileSave, SignalsThatTheSaveDidNotRaiseStayPending) {
  // How often signal is pending: for the thread and for the process.
  const auto taken = [](int signal) {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    const timespec noWait{0, 0};
    int count = 0;
    while (sigtimedwait(&one, nullptr, &noWait) == signal) ++count;
    return std::to_string(count);
  };
  // Saves into a pipe; the reader is gone when there is none.
  const auto intoPipeWithoutReader = [] {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("(no pipe)");
    ::close(fds[0]);
    const std::string message = SaveMessage(FdPath(fds[1]), "nobody reads this");
    ::close(fds[1]);
    return message.rfind("Cannot write file ", 0) == 0 ? std::string("failed") : message;
  };
  const struct {
    const char* what;
    std::function<std::string()> run;
    const char* pending;  // how often SIGPIPE and SIGXFSZ are pending after the save
  } cases[] = {
      {"sent to the process before and during a save that succeeds",
       [] {
         ::kill(::getpid(), SIGXFSZ);
         int fds[2];
         if (::pipe(fds) != 0) return std::string("(no pipe)");
         // The reader takes the first part of the text, then, while the save
         // still writes, sends SIGPIPE to the process, and takes the rest.
         std::string received;
         std::thread reader([&] {
           char buffer[4096];
           for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
             if (n < 0 && errno == EINTR) continue;
             if (n < 0) break;
             if (received.empty()) ::kill(::getpid(), SIGPIPE);
             received.append(buffer, static_cast<std::size_t>(n));
           }
         });
         const std::string text(1 << 20, 'x');
         const std::string message = SaveMessage(FdPath(fds[1]), text);
         ::close(fds[1]);
         reader.join();
         ::close(fds[0]);
         return message + (received == text ? "" : " (text not received)");
       },
       "(saved) 1 1"},
      {"SIGPIPE sent to the process before a write to a pipe without reader",
       [&] {
         ::kill(::getpid(), SIGPIPE);
         return intoPipeWithoutReader();
       },
       "failed 1 0"},
      {"SIGPIPE pending for the saving thread before a write to a pipe without reader",
       [&] {
         ::pthread_kill(::pthread_self(), SIGPIPE);
         return intoPipeWithoutReader();
       },
       "failed 1 0"},
  };
  for (const auto& c : cases) {
    const std::string result = TUnprivilegedUser::RunInChild([&] {
      // The host blocks both signals in every thread, as a host that reads
      // them does.
      sigset_t signals;
      sigemptyset(&signals);
      sigaddset(&signals, SIGPIPE);
      sigaddset(&signals, SIGXFSZ);
      pthread_sigmask(SIG_BLOCK, &signals, nullptr);
      const std::string message = c.run();
      return message + " " + taken(SIGPIPE) + " " + taken(SIGXFSZ);
    });
    EXPECT_EQ(result, c.pending) << c.what;
  }
}

// ------------------------------------------------------------- writing in place

TEST(FileSave, InPlaceWriteThatHitsTheSizeLimitKeepsTheOldFile) {
  const TUnprivilegedUser user;
  if (!user.Unavailable.empty()) GTEST_SKIP() << user.Unavailable;
  TScratchDir dir;
  const std::string old(3000, 'o');
  const fs::path p = UsersFileInReadOnlyFolder(dir, user, old);
  for (const std::size_t size : {std::size_t{100000}, std::size_t{4097}}) {
    // SIGXFSZ keeps its default action: a write past the limit would end the child.
    const std::string result = user.Run([&] {
      const rlimit limit{4096, 4096};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("(no limit)");
      return SaveMessage(p, std::string(size, 'n'));
    });
    EXPECT_EQ(result, Quoted("Cannot write file", p)) << size;
    EXPECT_EQ(ReadFile(p), old) << size;
  }
  // Within the limit it is written, shorter or longer than before.
  for (const std::size_t size : {std::size_t{10}, std::size_t{4096}}) {
    const std::string result = user.Run([&] {
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      return SaveMessage(p, std::string(size, 'n'));
    });
    EXPECT_EQ(result, "(saved)") << size;
    EXPECT_EQ(ReadFile(p), std::string(size, 'n')) << size;
  }
  ::chmod(p.parent_path().c_str(), 0755);
}

TEST(FileSave, InPlaceWriteOnAFullDiskKeepsTheOldFile) {
  const TUnprivilegedUser user;
  if (!user.SwitchesUser) GTEST_SKIP() << "a small file system of its own needs root to mount";
  TScratchDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const std::string old = "the user's old text\r\n";
  // A child mounts a 256 KB file system that only it sees, fills it, and
  // saves as the unprivileged user into a folder that user may not write.
  const std::string result = TUnprivilegedUser::RunInChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
      return std::string("(no mount)");
    const fs::path p = disk / "out.html";
    WriteFile(p, old);
    if (!user.Give(p)) return std::string("(no owner)");
    WriteFile(disk / "filler", std::string(1 << 20, 'f'));  // stops when the disk is full
    if (::setgid(user.Gid) != 0 || ::setuid(user.Uid) != 0) return std::string("(cannot switch user)");
    const std::string message = SaveMessage(p, std::string(200000, 'n'));
    return message + "|" + ReadFile(p);
  });
  if (result == "(no mount)") GTEST_SKIP() << "this machine mounts no file system for a test";
  EXPECT_EQ(result, Quoted("Cannot write file", disk / "out.html") + "|" + old);
}

TEST(FileSave, InPlaceSavesOfSeveralProcessesDoNotMix) {
  const TUnprivilegedUser user;
  if (!user.Unavailable.empty()) GTEST_SKIP() << user.Unavailable;
  TScratchDir dir;
  const fs::path p = UsersFileInReadOnlyFolder(dir, user, "old");
  constexpr int kProcesses = 8;
  std::set<std::string> texts;
  for (int i = 0; i < kProcesses; ++i) texts.insert(std::string(400000 + 1000 * i, static_cast<char>('a' + i)));
  for (int round = 0; round < 10; ++round) {
    EXPECT_EQ(SaveAtOnce(p, texts, 1, &user), 0) << round;
    const std::string saved = ReadFile(p);
    ASSERT_TRUE(texts.count(saved) == 1) << "round " << round << ": " << saved.size() << " bytes, mixed";
  }
  ::chmod(p.parent_path().c_str(), 0755);
}

// Any user who may read a file may hold a shared lock on it for as long as
// they like. An in-place save waits for the lock a few seconds at most, then
// gives up and leaves the file as it was.
TEST(FileSave, AReadersLockHoldsAnInPlaceSaveOnlyForAWhile) {
  const TUnprivilegedUser user;
  if (!user.Unavailable.empty()) GTEST_SKIP() << user.Unavailable;
  TScratchDir dir;
  const fs::path p = UsersFileInReadOnlyFolder(dir, user, "old");
  // A save that waited for ever would end by the alarm: "(child failed)".
  auto save = [&] {
    return user.Run([&] {
      ::alarm(120);
      return SaveMessage(p, "new");
    });
  };
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    ::close(fds[0]);
    const int fd = ::open(p.c_str(), O_RDONLY);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_SH) == 0;
    // Holds the lock until the test closes its end of the pipe... after it
    // said that it holds it.
    if (::write(fds[1], locked ? "1" : "0", 1) != 1 || !locked) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(fds[1]);
  char locked = 0;
  ASSERT_EQ(::read(fds[0], &locked, 1), 1);
  ::close(fds[0]);
  ASSERT_EQ(locked, '1');
  EXPECT_EQ(save(), Quoted("Cannot write file", p));
  EXPECT_EQ(ReadFile(p), "old");

  ::kill(reader, SIGKILL);
  ::waitpid(reader, nullptr, 0);
  EXPECT_EQ(save(), "(saved)");
  EXPECT_EQ(ReadFile(p), "new");
  ::chmod(p.parent_path().c_str(), 0755);
}

// ---------------------------------------------------------- the file-size limit

// Past the file-size limit a write raises SIGXFSZ, which ends the program by
// default. Every file that the library writes answers the limit with "Cannot
// write file" instead: a file replaced through a scratch file keeps its old
// text, a new file is not made, and no scratch file stays behind.
TEST(FileSave, TheFileSizeLimitFailsTheSaveNotTheProgram) {
  TScratchDir dir;
  const fs::path in = dir / "in.rtf";
  WriteFile(in, DocumentWithPicture(8000));
  const auto save = [](const fs::path& p) { return SaveMessage(p, std::string(100000, 'n')); };
  const struct {
    const char* road;
    const char* name;
    const char* old;  // nullptr: no file there before
    std::function<std::string(const fs::path&)> write;
  } roads[] = {
      {"replaced file", "out.html", "old text", save},
      {"new file", "out.html", nullptr, save},
      // The picture file is made at its first byte; its end fails.
      {"picture file", "doc_1.wmf", nullptr,
       [&](const fs::path& p) { return ConvertWithPictures(in, p.parent_path() / "doc.html"); }},
  };
  for (const auto& road : roads) {
    const fs::path folder = dir / road.road;
    fs::create_directory(folder);
    const fs::path p = folder / road.name;
    if (road.old) WriteFile(p, road.old);
    // SIGXFSZ keeps its default action in the child.
    const std::string result = TUnprivilegedUser::RunInChild([&] {
      const rlimit limit{4096, 4096};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("(no limit)");
      return road.write(p);
    });
    EXPECT_EQ(result, Quoted("Cannot write file", p)) << road.road;
    if (road.old) {
      EXPECT_EQ(ReadFile(p), road.old) << road.road;
    } else if (std::string(road.name) == "out.html") {
      EXPECT_FALSE(fs::exists(p));
    }
    EXPECT_TRUE(ScratchFilesIn(folder).empty()) << road.road;
  }
}

// ------------------------------------------------------- access rules of the file

TEST(FileSave, AReplacedFileKeepsItsAccessControlListAndAttributes) {
  TScratchDir dir;
  const fs::path p = dir / "out.html";
  WriteFile(p, "old");
  ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
  const std::string acl = ShutOutStranger();
  if (::setxattr(p.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system keeps no access control lists";
  ASSERT_EQ(::setxattr(p.c_str(), "user.origin", "ours", 4, 0), 0);
  const ino_t before = InodeOf(p);
  ASSERT_EQ(SaveMessage(p, "new"), "(saved)");
  EXPECT_EQ(ReadFile(p), "new");
  EXPECT_NE(InodeOf(p), before);  // replaced through a scratch file
  EXPECT_EQ(Attribute(p, "system.posix_acl_access"), acl);
  EXPECT_EQ(Attribute(p, "user.origin"), "ours");
  EXPECT_EQ(ModeOf(p), 0644);

  // The stranger still may not read it.
  if (::geteuid() == 0) {
    const std::string read = TUnprivilegedUser::RunInChild([&] {
      if (::setgid(kStranger) != 0 || ::setuid(kStranger) != 0) return std::string("(cannot switch user)");
      return std::string(::access(p.c_str(), R_OK) == 0 ? "readable" : "shut out");
    });
    EXPECT_EQ(read, "shut out");
  }

  // A folder's default list gives a new file an access list; a file that had
  // none before gets none by being replaced.
  const fs::path plain = dir / "plain.html";
  WriteFile(plain, "old");
  const std::string grant =
      AclBytes({{kUserObj, 7, kNoId}, {kUser, 7, kStranger}, {kGroupObj, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});
  ASSERT_EQ(::setxattr(dir.Path().c_str(), "system.posix_acl_default", grant.data(), grant.size(), 0), 0);
  ASSERT_EQ(SaveMessage(plain, "new"), "(saved)");
  EXPECT_EQ(ReadFile(plain), "new");
  EXPECT_EQ(Attribute(plain, "system.posix_acl_access"), "(none)");
}

TEST(FileSave, AnotherUsersFileKeepsItsGroupsRightsToItsGroup) {
  const TUnprivilegedUser user;
  if (!user.SwitchesUser) GTEST_SKIP() << "another user's file needs root to make";
  TScratchDir dir;
  const fs::path folder = dir / "users";
  fs::create_directory(folder);
  ASSERT_TRUE(user.Give(folder));
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);

  // A file of a group that the user is not a member of, in the user's folder:
  // replaced by a file of the user's group. The old group's members count
  // among the others now, so the new group and the others both get what the
  // old group and the others both had: whoever could not read or write the
  // file before cannot after.
  const struct {
    uid_t owner;
    gid_t group;
    int mode;
    int replaced;
  } groups[] = {
      {0, 0, 0672, 0622},                 // root's file that everyone may write
      {user.Uid, kStranger, 0604, 0600},  // the user's file that the group may not read
      {user.Uid, kStranger, 0646, 0644},  // the user's file that the group may not write
  };
  const fs::path p = folder / "group.html";
  for (const auto& g : groups) {
    WriteFile(p, "old");
    ASSERT_EQ(::chown(p.c_str(), g.owner, g.group), 0);
    ASSERT_EQ(::chmod(p.c_str(), static_cast<mode_t>(g.mode)), 0);
    EXPECT_EQ(user.Run([&] { return SaveMessage(p, "new"); }), "(saved)") << std::oct << g.mode;
    EXPECT_EQ(ReadFile(p), "new");
    EXPECT_EQ(ModeOf(p), g.replaced) << std::oct << g.mode;
    fs::remove(p);
  }

  // With an access control list the file is written in place: it stays
  // root's, with its list.
  const fs::path guarded = folder / "guarded.html";
  WriteFile(guarded, "old");
  ASSERT_EQ(::chmod(guarded.c_str(), 0666), 0);
  const std::string acl =
      AclBytes({{kUserObj, 6, kNoId}, {kUser, 0, kStranger}, {kGroupObj, 6, kNoId}, {kMask, 6, kNoId}, {kOther, 6, kNoId}});
  if (::setxattr(guarded.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system keeps no access control lists";
  const ino_t before = InodeOf(guarded);
  EXPECT_EQ(user.Run([&] { return SaveMessage(guarded, "new"); }), "(saved)");
  EXPECT_EQ(ReadFile(guarded), "new");
  EXPECT_EQ(InodeOf(guarded), before);
  EXPECT_EQ(Attribute(guarded, "system.posix_acl_access"), acl);
}

// An extended attribute read while another process changes it: first its
// size is asked, then its value. A value that grew in between is asked for
// again, also when it was empty at first (a read into no room at all is
// itself a question for the size, whose answer is no value).
TEST(FileSave, AnAttributeThatGrowsWhileItIsReadIsReadAgain) {
  const struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"empty at first", "", "grown"},
      {"shorter at first", "abc", "abcdefgh"},
      {"the same", "same", "same"},
  };
  for (const auto& c : cases) {
    std::string attribute = c.before;
    int calls = 0;
    // What the system answers: the size for no room, else the value or ERANGE.
    auto read = [&](char* buffer, std::size_t size) -> ssize_t {
      if (++calls == 2) attribute = c.after;  // changes right after the size was asked
      if (size == 0) return static_cast<ssize_t>(attribute.size());
      if (size < attribute.size()) {
        errno = ERANGE;
        return -1;
      }
      attribute.copy(buffer, attribute.size());
      return static_cast<ssize_t>(attribute.size());
    };
    std::string value = "stale";
    EXPECT_TRUE(ReadSized(read, value)) << c.what;
    EXPECT_EQ(value, c.after) << c.what;
  }
}

// ------------------------------------------------------------ names outside UTF-8

TEST(FileSave, NamesThatAreNotUtf8ConvertAndSave) {
  TScratchDir dir;
  const fs::path in = dir.Path() / fs::path(std::string("entr\xE9\xFF.rtf"));
  const fs::path out = dir.Path() / fs::path(std::string("r\xE9sum\xE9.html"));
  WriteFile(in, "{\\rtf1 a\\par}");

  class TNameRecorder : public TStubPictureAdapter {
  public:
    void SetOutputFileName(const std::u16string& value) override {
      if (!value.empty()) Names.push_back(value);
    }
    std::vector<std::u16string> Names;
  };
  auto adapter = std::make_shared<TNameRecorder>();
  TZRVexolinXHTML vx;
  vx.SetPictureAdapter(adapter);
  vx.ConvertFile(in, out);
  EXPECT_EQ(ReadFile(out), vx.Convert("{\\rtf1 a\\par}") + "\r\n");
  ASSERT_EQ(adapter->Names.size(), 1u);
  EXPECT_EQ(Utf16ToFileName(adapter->Names[0]), out);  // the very bytes

  // Errors are the library's exception, bytes that are not UTF-8 shown as "?".
  auto messageOf = [&](const fs::path& input, const fs::path& output) {
    return ExceptionMessage([&] { vx.ConvertFile(input, output); });
  };
  const std::string folder = FileNameForMessage(dir.Path());
  EXPECT_EQ(messageOf(dir.Path() / fs::path(std::string("\xFF.rtf")), out),
            "Cannot open file \"" + folder + "/?.rtf\"");
  EXPECT_EQ(messageOf(in, dir.Path() / fs::path(std::string("\xFFno")) / "out.html"),
            "Cannot create file \"" + folder + "/?no/out.html\"");
}

TEST(FileSave, FileNamesSurviveTheTripThroughUtf16) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"plain.html", u"plain.html"},
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.html", u"\u041E\u0442\u0447\u0451\u0442.html"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"caf\xE9", u"caf\xDCE9"},
      {"\xFF\xFE", u"\xDCFF\xDCFE"},
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},  // a surrogate in UTF-8 is no character
      {"\xF0\x90\x82\x80\x80", u"\U00010080\xDC80"},  // a pair whose low half looks like an escape
  };
  for (const auto& [bytes, wide] : cases) {
    EXPECT_EQ(FileNameToUtf16(fs::path(bytes)), wide) << bytes;
    EXPECT_EQ(Utf16ToFileName(wide).native(), bytes) << bytes;
  }
}

// ------------------------------------------------------- the input's own bytes

TEST(FileSave, ConvertFileReadsBinaryDataAsItIs) {
  // Four bytes of \bin data that are line ends: read as lines, they became
  // eight, and the group lost its end.
  const std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\bin4 \r\n\n\r}b\\par}";
  class TByteRecorder : public TStubPictureAdapter {
  public:
    TByteRecorder() : TStubPictureAdapter("<img>") {}
    void WriteByte(std::uint8_t b) override { Bytes.push_back(static_cast<char>(b)); }
    std::string Bytes;
  };
  TScratchDir dir;
  WriteFile(dir / "in.rtf", rtf);
  auto adapter = std::make_shared<TByteRecorder>();
  TZRVexolinXHTML vx;
  vx.SetConvertPictures(true);
  vx.SetPictureAdapter(adapter);
  vx.SetAddOuterHTML(false);
  vx.ConvertFile(dir / "in.rtf", dir / "out.html");
  EXPECT_EQ(adapter->Bytes, "\r\n\n\r");
  const std::string converted = vx.Convert(rtf);
  EXPECT_NE(converted.find("<img>b"), std::string::npos) << converted;
  EXPECT_EQ(ReadFile(dir / "out.html"), CrLfLines(converted));

  // A real document with a PNG picture given as binary data.
  const fs::path png = fs::path(VEXOLIN_CORPUS) / "rtfjs-simplepngbin.rtf";
  if (!fs::exists(png)) GTEST_SKIP() << "no corpus at " << VEXOLIN_CORPUS;
  vx.ConvertFile(png, dir / "png.html");
  EXPECT_EQ(ReadFile(dir / "png.html"), CrLfLines(vx.Convert(ReadFile(png))));
  EXPECT_NE(ReadFile(dir / "png.html").find("<img>"), std::string::npos);
}
