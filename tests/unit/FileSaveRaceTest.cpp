// Saving while someone else changes what a name stands for, again and again:
// other saves of the same file, and a user who swaps or plants entries under
// the name between the moment a save looks it up and the moment it opens it.
// Each race runs a fixed number of rounds; what is checked is what every
// round left behind, never how long anything took.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileSaveHelpers.h"

using namespace vexolin;
using namespace vexolin::test;
namespace fs = std::filesystem;

namespace {

// Runs save as the unprivileged user again and again, while a process of the
// user swapper runs change `changes` times. Returns "" when every save
// returned "", otherwise the first thing that a save returned. A save that
// waited for ever ends by an alarm: "(child failed)".
std::string SaveWhileChanging(const TUnprivilegedUser& user, uid_t swapper, int changes,
                              const std::function<bool()>& change, const std::function<std::string()>& save) {
  // The changer's end of the pipe closes when it is done.
  int changing[2];
  if (::pipe(changing) != 0) return "(no pipe)";
  const pid_t changer = ::fork();
  if (changer < 0) return "(cannot fork)";
  if (changer == 0) {
    ::close(changing[0]);
    if (swapper != 0 && (::setgid(swapper) != 0 || ::setuid(swapper) != 0)) ::_exit(2);
    for (int i = 0; i < changes; ++i)
      if (!change()) ::_exit(3);
    ::_exit(0);
  }
  ::close(changing[1]);
  const std::string result = user.Run([&] {
    ::alarm(120);
    ::fcntl(changing[0], F_SETFL, O_NONBLOCK);
    for (char c; ::read(changing[0], &c, 1) != 0;) {
      const std::string wrong = save();
      if (!wrong.empty()) return wrong;
    }
    return std::string();
  });
  ::close(changing[0]);
  int status = 0;
  ::waitpid(changer, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the changer failed)";
  return result;
}

// Processes that run change again and again, as fast as they can, from the
// moment the object is made until it goes.
class TRepeatedMeanwhile {
public:
  TRepeatedMeanwhile(int processes, const std::function<void()>& change) {
    // The processes stop once the write end of the pipe is closed: by the
    // destructor, or by the end of the test program.
    if (processes == 0 || ::pipe(running_) != 0) return;
    for (int i = 0; i < processes; ++i) {
      const pid_t pid = ::fork();
      if (pid < 0) break;
      if (pid == 0) {
        ::close(running_[1]);
        ::fcntl(running_[0], F_SETFL, O_NONBLOCK);
        for (char c; ::read(running_[0], &c, 1) != 0;) change();
        ::_exit(0);
      }
      children_.push_back(pid);
    }
    ::close(running_[0]);
  }
  ~TRepeatedMeanwhile() {
    if (running_[1] >= 0) ::close(running_[1]);
    for (const pid_t pid : children_) {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  TRepeatedMeanwhile(const TRepeatedMeanwhile&) = delete;
  TRepeatedMeanwhile& operator=(const TRepeatedMeanwhile&) = delete;

private:
  int running_[2] = {-1, -1};
  std::vector<pid_t> children_;
};

// The save's message unless it is one of those expected: "" for those.
std::string Unexpected(const std::string& message, const std::set<std::string>& expected) {
  return expected.count(message) ? std::string() : message;
}

}  // namespace

// ------------------------------------------------------- saves of one file

// Several processes save one file at the same time, again and again, as one
// user: each save finds the file that another has just put in its place.
// Every save succeeds, and the file always holds one whole text. Meanwhile
// other processes may delete the file again and again: a save that finds it
// gone by the time it opens it looks the name up again and makes the file
// anew, so every save still succeeds, and the file, when there is one at the
// end, holds one whole text.
TEST(FileSaveRace, SavesOfOneFileByOneUserAllSucceed) {
  const TUnprivilegedUser user;
  if (!user.Unavailable.empty()) GTEST_SKIP() << user.Unavailable;
  TScratchDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const struct {
    const char* what;
    bool unprivileged;
    mode_t folderMode;
    int unlinkers;  // processes that delete the file again and again meanwhile
  } cases[] = {
      {"the tests' own user in a folder of its own", false, 0755, 0},
      {"an unprivileged user in a folder that everyone may write", true, 0777, 0},
      {"the tests' own user while the file is deleted again and again", false, 0755, 1},
  };
  constexpr int kProcesses = 8;
  constexpr int kRounds = 150;
  std::set<std::string> texts;
  for (int i = 0; i < kProcesses; ++i) texts.insert(std::string(20000 + 100 * i, static_cast<char>('a' + i)));
  int n = 0;
  for (const auto& c : cases) {
    const fs::path folder = dir / ("folder" + std::to_string(++n));
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const fs::path p = folder / "out.html";
    WriteFile(p, "old");
    if (c.unprivileged) {
      ASSERT_TRUE(user.Give(p));
    }

    int failed = 0;
    {
      const TRepeatedMeanwhile unlinking(c.unlinkers, [&] { ::unlink(p.c_str()); });
      failed = SaveAtOnce(p, texts, kRounds, c.unprivileged ? &user : nullptr);
    }
    EXPECT_EQ(failed, 0) << c.what << ": saves that failed of " << kProcesses * kRounds;
    // A file deleted meanwhile may be gone at the end.
    if (c.unlinkers == 0 || fs::exists(p)) {
      const std::string saved = ReadFile(p);
      EXPECT_TRUE(texts.count(saved) == 1) << c.what << ": " << saved.size() << " bytes, not one whole text";
    }
    EXPECT_TRUE(ScratchFilesIn(folder).empty()) << c.what;
  }
}

// --------------------------------------- names that change under the final open

// The owner of a shared folder swaps an entry of their own, which the saver
// may use, with a third user's entry, which the rules refuse, again and
// again: the name may stand for the one when it is looked up and for the
// other when it is opened. What the name stands for at the final open is
// what the save writes, so a link is read through what was looked up, and
// the final open follows no link, opens a plain file without waiting (a FIFO
// may take its place), and goes on only with the very entry that was looked
// up.
TEST(FileSaveRace, TheFinalOpenUsesOnlyTheEntryThatWasLookedUp) {
  const TUnprivilegedUser user;
  if (!user.SwitchesUser) GTEST_SKIP() << "entries of other users need root to make";
  TScratchDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  constexpr uid_t kOwner = kStranger;  // owns the shared folder and swaps
  constexpr uid_t kThird = kStranger + 1;
  const fs::path victim = dir / "victim.html";
  ASSERT_TRUE(WriteVictimsFile(victim, user));

  const fs::path ownersFile = dir / "owners.html";  // where the owner's link leads
  WriteFile(ownersFile, "owner's");
  ASSERT_EQ(::chown(ownersFile.c_str(), kOwner, kOwner), 0);
  ASSERT_EQ(::chmod(ownersFile.c_str(), 0666), 0);

  enum TKind { kFifoWithReader, kFifoWithoutReader, kFile, kLinkToOwnersFile, kLinkToVictim };
  const struct {
    const char* what;
    TKind owners;  // the folder owner's entry, which the save may use
    TKind thirds;  // the third user's entry, swapped in for it
  } cases[] = {
      // Followed, the link would open the victim's file for writing.
      {"the owner's FIFO and a third user's link to the victim's file", kFifoWithReader, kLinkToVictim},
      // Opened and not compared, the third user's FIFO would be written.
      {"the owner's FIFO and a third user's FIFO", kFifoWithReader, kFifoWithReader},
      // Opened as a FIFO is opened, waiting for a reader, the save would hang.
      {"the owner's plain file and a third user's FIFO without reader", kFile, kFifoWithoutReader},
      // Read by its name again, the link would lead to the victim's file.
      {"the owner's link and a third user's link to the victim's file", kLinkToOwnersFile, kLinkToVictim},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path folder = dir / ("shared" + std::to_string(++n));
    MakeSharedFolder(folder, kOwner);
    const fs::path name = folder / "report.html";
    const fs::path other = folder / "other";
    std::vector<std::unique_ptr<TFifo>> fifos;
    const auto make = [&](TKind kind, const fs::path& at, uid_t owner) {
      switch (kind) {
        case kFifoWithReader: fifos.push_back(std::make_unique<TFifo>(at)); break;
        case kFifoWithoutReader: ::mkfifo(at.c_str(), 0666); break;
        case kFile: WriteFile(at, "owner's"); break;
        case kLinkToOwnersFile: fs::create_symlink(ownersFile, at); break;
        case kLinkToVictim: fs::create_symlink(victim, at); break;
      }
      if (kind != kLinkToOwnersFile && kind != kLinkToVictim) ::chmod(at.c_str(), 0666);
      return ::lchown(at.c_str(), owner, owner) == 0;
    };
    ASSERT_TRUE(make(c.owners, name, kOwner)) << c.what;
    ASSERT_TRUE(make(c.thirds, other, kThird)) << c.what;
    TFifo* ownersFifo = c.owners == kFifoWithReader ? fifos.front().get() : nullptr;
    TFifo* thirdsFifo = c.thirds == kFifoWithReader ? fifos.back().get() : nullptr;
    // Every open of the victim's file for writing shows here.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, victim.c_str(), IN_CLOSE_WRITE | IN_MODIFY), 0);

    const std::set<std::string> expected = {"(saved)", Quoted("Cannot create file", name)};
    const std::string wrong = SaveWhileChanging(
        user, kOwner, 100000,
        [&] { return ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0; },
        [&] {
          const std::string message = Unexpected(SaveMessage(name, "new"), expected);
          if (ownersFifo) ownersFifo->Take();
          return message;
        });
    EXPECT_EQ(wrong, "") << c.what;
    char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << c.what << ": the victim's file was opened for writing";
    ::close(watch);
    EXPECT_EQ(ReadFile(victim), "victim's") << c.what;
    if (thirdsFifo) {
      EXPECT_EQ(thirdsFifo->Take().size(), 0u) << c.what << ": bytes written into the third user's FIFO";
    }
  }
}

// ------------------------------------------------------------- picture files

// Another user who may make hard links to the victim's files (any user may,
// where fs.protected_hardlinks is 0; here root stands in for them) makes and
// removes one under the name of the next picture file, again and again,
// while the victim converts into the shared folder. A picture file that is
// new is created only where no entry stands, never through one that appeared
// after its lookup, and an existing one is replaced, not written through: the
// victim's file stays as it was.
TEST(FileSaveRace, APictureFileIsNeverWrittenThroughAHardLinkPlantedMeanwhile) {
  const TUnprivilegedUser user;
  if (!user.SwitchesUser) GTEST_SKIP() << "hard links to another user's file need root to make";
  TScratchDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const fs::path victim = dir / "victim.html";
  ASSERT_TRUE(WriteVictimsFile(victim, user));
  const fs::path in = dir / "in.rtf";
  WriteFile(in, DocumentWithPicture(4));
  const fs::path folder = dir / "shared";
  MakeSharedFolder(folder, 0);
  const fs::path output = folder / "doc.html";
  const fs::path picture = folder / "doc_1.wmf";

  const std::set<std::string> expected = {"(saved)", Quoted("Cannot create file", picture)};
  const std::string wrong = SaveWhileChanging(
      user, 0, 20000,
      [&] {
        ::link(victim.c_str(), picture.c_str());  // fails while the picture stands there
        ::unlink(picture.c_str());
        return true;
      },
      [&] {
        const std::string message = Unexpected(ConvertWithPictures(in, output), expected);
        if (!message.empty()) return message;
        return ReadFile(victim) == "victim's" ? std::string() : std::string("the victim's file was written");
      });
  EXPECT_EQ(wrong, "");
  EXPECT_EQ(ReadFile(victim), "victim's");
  EXPECT_TRUE(ScratchFilesIn(folder).empty());
}
