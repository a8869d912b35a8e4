// The platform stand-in: string lists, one-byte sets, components, the ANSI
// code page and the clock routines.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "ExceptionMessage.h"
#include "ScratchFiles.h"
#include "VxCodePages.h"
#include "VxComponent.h"
#include "VxEnumSet.h"
#include "VxException.h"
#include "VxPlatform.h"
#include "VxStrings.h"

using namespace vexolin;
using namespace vexolin::test;
namespace fs = std::filesystem;

namespace {

// The permission bits of a file, or -1 when it does not exist.
int ModeOf(const fs::path& p) {
  struct stat st {};
  // stat fills st only on success. Masking with 07777 keeps the permission bits plus setuid,
  // setgid and sticky, and drops the file type bits, so a regular file of mode 0640 gives 0640
  // rather than 0100640.
  return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Gives the owning user id, or uid_t(-1) when stat fails.
uid_t OwnerOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// Builds the text that save errors are expected to carry: the message, a space, then the path in
// double quotes. For example Quoted("Cannot write file", "/d/out.html") gives Cannot write file
// "/d/out.html".
std::string Quoted(const char* message, const fs::path& p) { return std::string(message) + " \"" + p.string() + "\""; }

}  // namespace

// ------------------------------------------------------------ string list

TEST(PlatformLayer, StringListBasics) {
  TStringList l;
  EXPECT_EQ(l.Count(), 0);
  // Add returns the index of the new line, so the first two adds give 0 and 1.
  EXPECT_EQ(l.Add("a"), 0);
  EXPECT_EQ(l.Add("b"), 1);
  l.Insert(1, "x");
  // GetText ends every line with CR LF, the last one too.
  EXPECT_EQ(l.GetText(), "a\r\nx\r\nb\r\n");
  l.Delete(0);
  EXPECT_EQ(l[0], "x");
  l.Put(1, "c");
  EXPECT_EQ(l.GetText(), "x\r\nc\r\n");
  // IndexOf compares case-sensitively, so "C" is not found and gives -1.
  EXPECT_EQ(l.IndexOf("c"), 1);
  EXPECT_EQ(l.IndexOf("C"), -1);
  // With two lines, any index from 2 up and any negative index is out of range. The message
  // carries the index that was passed.
  EXPECT_EQ(ExceptionMessage([&] { l.Get(2); }), "List index out of bounds (2)");
  EXPECT_EQ(ExceptionMessage([&] { l.Get(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(ExceptionMessage([&] { l.Delete(5); }), "List index out of bounds (5)");
  EXPECT_EQ(ExceptionMessage([&] { l.Insert(3, "z"); }), "List index out of bounds (3)");

  // Assign copies the lines, so adding "d" to the copy afterwards leaves l with its two lines.
  TStringList copy;
  copy.Assign(l);
  EXPECT_EQ(copy, l);
  copy.Add("d");
  EXPECT_EQ(l.Count(), 2);
  // After Clear, GetText gives the empty string, not a lone CR LF.
  l.Clear();
  EXPECT_TRUE(l.Empty());
  EXPECT_EQ(l.GetText(), "");
}

TEST(PlatformLayer, StringListSetText) {
  // CR, LF and CR LF each end a line, while LF followed by CR counts as two line ends with an
  // empty line between. A final line end adds no empty line, but "\r\n" alone gives one empty
  // line.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto& [text, lines] : cases) {
    TStringList l;
    // The "old" line shows that SetText replaces the list rather than appending to it.
    l.Add("old");
    l.SetText(text);
    EXPECT_EQ(l.Lines(), lines) << text;
    // The one-pass form gives the list's text.
    EXPECT_EQ(CrLfLines(text), l.GetText()) << text;
  }
  // An empty line in the middle survives the GetText and SetText round trip.
  TStringList l{"x", "", "y"};
  TStringList back;
  back.SetText(l.GetText());
  EXPECT_EQ(back, l);
}

TEST(PlatformLayer, StringListNameValue) {
  TStringList l{"Title=First", "nothing here", "title=Second", "Empty=", "=no name", "a=b=c"};
  // Name lookup ignores case and returns the first match, so "title=Second" at index 2 is never
  // reached through "TITLE".
  EXPECT_EQ(l.IndexOfName("TITLE"), 0);
  EXPECT_EQ(l.GetValue("tItLe"), "First");
  // GetValue gives "" both for an empty value and for a missing name; IndexOfName tells them
  // apart, 3 versus -1.
  EXPECT_EQ(l.GetValue("empty"), "");
  EXPECT_EQ(l.IndexOfName("empty"), 3);
  // The name ends at the first "=", so "a=b=c" has name "a" and value "b=c".
  EXPECT_EQ(l.GetValue("a"), "b=c");
  EXPECT_EQ(l.GetName(5), "a");
  EXPECT_EQ(l.GetValueFromIndex(5), "b=c");
  EXPECT_EQ(l.GetName(1), "");
  EXPECT_EQ(l.IndexOfName("missing"), -1);
  EXPECT_EQ(l.GetValue("missing"), "");
  EXPECT_EQ(l.IndexOfName(""), 1);  // the first line without "=" has the empty name
  // Case is ignored for ASCII letters only.
  TStringList w{"\xC9t\xE9=1"};
  EXPECT_EQ(w.IndexOfName("\xC9T\xE9"), 0);
  EXPECT_EQ(w.IndexOfName("\xE9t\xE9"), -1);

  // SetValue replaces the whole first matching line, so the name takes the caller's spelling
  // "TITLE", and the later "title" line stays. A name not found is appended as name=value at the
  // end.
  l.SetValue("TITLE", "Third");
  EXPECT_EQ(l[0], "TITLE=Third");
  EXPECT_EQ(l[2], "title=Second");
  l.SetValue("new", "v");
  EXPECT_EQ(l[l.Count() - 1], "new=v");
}

TEST(PlatformLayer, StringListLoadFromFile) {
  TScratchDir dir;
  // Each case is the raw file bytes and the lines LoadFromFile must give, as single-byte text; a
  // byte order mark picks the decoding. The UTF-16 cases pass explicit lengths because their bytes
  // hold zeros that would end a C string.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"caf\xE9\r\nna\xEFve", {"caf\xE9", "na\xEFve"}},                         // Windows-1252
      {"\xEF\xBB\xBF" "caf\xC3\xA9\n\xE2\x82\xAC \xE4\xB8\x80", {"caf\xE9", "\x80 ?"}},  // UTF-8 with BOM
      {std::string("\xFF\xFE" "a\0\xE9\0\r\0\n\0\xAC\x20", 12), {"a\xE9", "\x80"}},       // UTF-16 LE
      {std::string("\xFE\xFF\0a\0\xE9\0\n\x4E\x00", 10), {"a\xE9", "?"}},                 // UTF-16 BE
      {"", {}},
  };
  int n = 0;
  for (const auto& [bytes, lines] : cases) {
    const fs::path p = dir / ("in" + std::to_string(n++) + ".txt");
    WriteFile(p, bytes);
    TStringList l;
    l.LoadFromFile(p);
    EXPECT_EQ(l.Lines(), lines) << p;
  }
  TStringList l;
  // Only the presence of the phrase is checked, since the rest of the message holds the path.
  EXPECT_NE(ExceptionMessage([&] { l.LoadFromFile(dir / "missing.txt"); }).find("Cannot open file"), std::string::npos);
}

TEST(PlatformLayer, StringListSaveToFile) {
  TScratchDir dir;
  const fs::path p = dir / "out.html";
  // Lines are written as their bytes, each followed by CR LF, with no re-encoding.
  TStringList l{"<p>caf\xE9</p>", "", "\x80"};
  l.SaveToFile(p);
  EXPECT_EQ(ReadFile(p), "<p>caf\xE9</p>\r\n\r\n\x80\r\n");
  // Saving again replaces the file as a whole and leaves no scratch file.
  TStringList shorter{"x"};
  shorter.SaveToFile(p);
  EXPECT_EQ(ReadFile(p), "x\r\n");
  EXPECT_FALSE(fs::exists(dir / "out.html.vxtmp"));
  TStringList back;
  back.LoadFromFile(p);
  EXPECT_EQ(back, shorter);
  // A folder that does not exist makes SaveToFile throw Exception.
  EXPECT_THROW(l.SaveToFile(dir / "no-such-folder" / "out.html"), Exception);
}

TEST(PlatformLayer, StringListSaveWritesIntoTheNamedFile) {
  TScratchDir dir;
  const TStringList text{"new"};
  // An existing file keeps its permission bits; a new one gets what the
  // umask leaves of 0666.
  for (const int mode : {0600, 0640, 0604, 0751}) {
    // The file is rewritten and given the mode again on each round, so each mode is checked
    // against a file that existed before the save.
    const fs::path p = dir / "mode.html";
    WriteFile(p, "old");
    ASSERT_EQ(::chmod(p.c_str(), static_cast<mode_t>(mode)), 0);
    text.SaveToFile(p);
    EXPECT_EQ(ReadFile(p), "new\r\n");
    EXPECT_EQ(ModeOf(p), mode) << std::oct << mode;
  }
  // umask can only be read by setting it, so the old mask is put back at once. With a mask of 022
  // a new file gets 0644.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  text.SaveToFile(dir / "new.html");
  EXPECT_EQ(ModeOf(dir / "new.html"), static_cast<int>(0666 & ~mask));

  // Links are followed, relative or absolute, also a chain of them and one
  // whose file does not exist yet; the links stay links.
  WriteFile(dir / "real.html", "old");
  // A relative link, an absolute link to that link, a link reached from a subfolder through "..",
  // and one whose target is missing.
  fs::create_symlink("real.html", dir / "link.html");
  fs::create_symlink(dir / "link.html", dir / "chain.html");
  fs::create_directory(dir / "sub");
  fs::create_symlink("../real.html", dir / "sub" / "up.html");
  fs::create_symlink("made.html", dir / "dangling.html");
  const std::pair<const char*, const char*> links[] = {
      {"link.html", "real.html"}, {"chain.html", "real.html"}, {"sub/up.html", "real.html"}, {"dangling.html", "made.html"}};
  // Each pair is the name saved to and the file that must get the text. real.html is reset to
  // "old" before each save, so each link's write is seen on its own; the dangling link's save
  // creates made.html.
  for (const auto& [link, file] : links) {
    WriteFile(dir / "real.html", "old");
    text.SaveToFile(dir / link);
    EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_EQ(ReadFile(dir / file), "new\r\n") << link;
  }

  // As root, the owner and group of the file stay too.
  const test::TUnprivilegedUser user;
  // The file is handed to the other user first, so a save that put a new file owned by the running
  // user in its place would fail the uid and gid checks.
  if (user.SwitchesUser) {
    const fs::path p = dir / "owned.html";
    WriteFile(p, "old");
    ASSERT_TRUE(user.Give(p));
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    text.SaveToFile(p);
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user.Uid);
    EXPECT_EQ(st.st_gid, user.Gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(p), "new\r\n");
  }

  // A scratch name that another save might use is no obstacle, and no
  // scratch file is left behind.
  fs::create_directory(dir / "out.html.vxtmp");
  // A folder takes the name out.html.vxtmp, so a save bound to that scratch name could not create
  // it. The loop then checks that no other name holding "tmp" appears anywhere under dir.
  text.SaveToFile(dir / "out.html");
  EXPECT_EQ(ReadFile(dir / "out.html"), "new\r\n");
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.find("tmp") == std::string::npos || name == "out.html.vxtmp") << name;
  }
}

TEST(PlatformLayer, StringListSaveThatFailsKeepsTheOldFile) {
  TScratchDir dir;
  const fs::path p = dir / "out.html";
  WriteFile(p, "old");
  TStringList big;
  // One line of 100000 bytes, far past the 4096-byte limit set in the child.
  big.Add(std::string(100000, 'x'));
  // The file size limit stops the write half-way.
  const std::string result = test::TUnprivilegedUser::RunInChild([&] {
    // SIGXFSZ would otherwise kill the process at the limit; ignored, the write fails with an
    // error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("(no limit)");
    big.SaveToFile(p);
    return std::string("(saved)");
  });
  EXPECT_EQ(result, Quoted("Cannot write file", p));
  EXPECT_EQ(ReadFile(p), "old");
  // Only one entry remains: the old file, with no scratch file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

  fs::create_directory(dir / "folder");
  // A path that names a folder already fails at creation, with the "Cannot create file" message.
  EXPECT_EQ(ExceptionMessage([&] { big.SaveToFile(dir / "folder"); }), Quoted("Cannot create file", dir / "folder"));
}

TEST(PlatformLayer, StringListSaveAsAnUnprivilegedUser) {
  const test::TUnprivilegedUser user;
  if (!user.Unavailable.empty()) GTEST_SKIP() << user.Unavailable;
  TScratchDir dir;
  // 0755 lets the other user pass through the scratch folder into the case folders.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const TStringList text{"new"};
  struct Case {
    const char* name;
    int folderMode;
    bool folderTheUsers;
    bool fileExists;
    int fileMode;
    bool fileTheUsers;
    bool saved;  // otherwise "Cannot create file", as a direct write gives
  };
  // The first case fails although the user may write the folder, and the second saves although the
  // user may not. Whether a save succeeds follows the file's own write permission, with the folder
  // mattering for a new file.
  const Case cases[] = {
      {"read-only file in the user's folder", 0755, true, true, 0444, true, false},
      {"the user's file in a folder the user may not write", 0555, false, true, 0640, true, true},
      {"new file in a folder the user may not write", 0555, false, false, 0, false, false},
      {"someone else's writable file in a shared folder", 01777, false, true, 0666, false, true},
  };
  for (const auto& c : cases) {
    // Someone else's file needs a user to switch to.
    if (!c.fileTheUsers && c.fileExists && !user.SwitchesUser) continue;
    const fs::path folder = dir.Path() / c.name;
    const fs::path p = folder / "out.html";
    fs::create_directory(folder);
    if (c.fileExists) {
      WriteFile(p, "old");
      ASSERT_EQ(::chmod(p.c_str(), static_cast<mode_t>(c.fileMode)), 0);
      if (c.fileTheUsers) {
        ASSERT_TRUE(user.Give(p));
      }
    }
    if (c.folderTheUsers) {
      ASSERT_TRUE(user.Give(folder));
    }
    ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(c.folderMode)), 0);
    // Read before the save. In the shared-folder case this owner is not the user who saves, and a
    // saved file must keep it.
    const uid_t owner = OwnerOf(p);

    const std::string result = user.Run([&] {
      text.SaveToFile(p);
      return std::string("(saved)");
    });
    if (c.saved) {
      EXPECT_EQ(result, "(saved)") << c.name;
      EXPECT_EQ(ReadFile(p), "new\r\n") << c.name;
      EXPECT_EQ(ModeOf(p), c.fileMode) << c.name;
      EXPECT_EQ(OwnerOf(p), owner) << c.name;
    } else {
      EXPECT_EQ(result, Quoted("Cannot create file", p)) << c.name;
      EXPECT_EQ(ModeOf(p), c.fileExists ? c.fileMode : -1) << c.name;
      if (c.fileExists) {
        EXPECT_EQ(ReadFile(p), "old") << c.name;
      }
    }
    // The folder holds one entry when the file existed or was created, and none otherwise.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.fileExists || c.saved ? 1 : 0)
        << c.name;
    ::chmod(folder.c_str(), 0755);  // so that the folder can be removed
  }
}

// --------------------------------------------------------------- sets

namespace {
// Eight members valued 0 to 7, so a set of them fits in one byte.
enum TColour : std::uint8_t { cRed, cGreen, cBlue, cFour, cFive, cSix, cSeven, cEight };
}

TEST(PlatformLayer, EnumSetBytes) {
  using TColours = TEnumSet<TColour>;
  EXPECT_EQ(sizeof(TColours), 1u);
  // Each member is bit 1 << value: cRed is 1 and cBlue is 4, so {cBlue, cRed} gives 5 and cEight
  // gives 128.
  EXPECT_EQ(TColours().ToByte(), 0);
  EXPECT_EQ((TColours{cRed}).ToByte(), 1);
  EXPECT_EQ((TColours{cBlue, cRed}).ToByte(), 5);
  EXPECT_EQ((TColours{cEight}).ToByte(), 128);
  EXPECT_EQ((TColours{cRed, cGreen, cBlue, cFour, cFive, cSix, cSeven, cEight}).ToByte(), 255);
  TColours s;
  s.Include(cGreen);
  // Including a member twice changes nothing, so the byte stays 2.
  s.Include(cGreen);
  EXPECT_EQ(s.ToByte(), 2);
  s.Set(cEight, true);
  EXPECT_TRUE(s.Contains(cEight));
  s.Exclude(cGreen);
  EXPECT_EQ(s.ToByte(), 128);
  s.Set(cEight, false);
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(TColours::FromByte(6), (TColours{cGreen, cBlue}));
  const TColours a{cRed, cGreen}, b{cGreen, cBlue};
  // + is union (1|2|4 = 7), - is difference (3 without 6 leaves 1), * is intersection (2).
  EXPECT_EQ((a + b).ToByte(), 7);
  EXPECT_EQ((a - b).ToByte(), 1);
  EXPECT_EQ((a * b).ToByte(), 2);
}

// ---------------------------------------------------------- components

namespace {
// Counts its own destruction through the shared counter, so the test can see which children an
// owner deletes.
class TProbe : public TComponent {
public:
  TProbe(TComponent* owner, int* destroyed) : TComponent(owner), destroyed_(destroyed) {}
  ~TProbe() override { ++*destroyed_; }
  std::string ClassName() const override { return "TProbe"; }

private:
  int* destroyed_;
};
}  // namespace

TEST(PlatformLayer, ComponentOwnership) {
  int destroyed = 0;
  auto* owner = new TComponent();
  auto* a = new TProbe(owner, &destroyed);
  auto* b = new TProbe(owner, &destroyed);
  auto* grandchild = new TProbe(a, &destroyed);
  EXPECT_EQ(owner->GetComponentCount(), 2);
  // Components are kept in the order they were created, so b, the second, is at index 1.
  EXPECT_EQ(owner->GetComponent(1), b);
  EXPECT_EQ(grandchild->GetOwner(), a);
  EXPECT_EQ(a->ClassName(), "TProbe");
  EXPECT_EQ(owner->ClassName(), "TComponent");
  // Index 2 is past the two children and throws the same message as TStringList.
  EXPECT_EQ(ExceptionMessage([&] { owner->GetComponent(2); }), "List index out of bounds (2)");
  delete b;  // leaves its owner's list
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(owner->GetComponentCount(), 1);
  delete owner;  // takes a and the grandchild with it
  EXPECT_EQ(destroyed, 3);
}

TEST(PlatformLayer, ComponentNames) {
  TComponent owner;
  // a, b and c are owned, so they are not deleted here; their owners take them at scope end.
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Converter1");
  EXPECT_EQ(a->GetName(), "Converter1");
  // Names must be unique within an owner regardless of case, so "CONVERTER1" clashes with
  // "Converter1", and the failed rename leaves b's name empty.
  EXPECT_THROW(b->SetName("CONVERTER1"), Exception);
  EXPECT_EQ(b->GetName(), "");
  b->SetName("Converter2");
  a->SetName("converter1");  // renaming itself is fine
  a->SetName("");
  b->SetName("");  // empty names never clash
  TComponent other;
  auto* c = new TComponent(&other);
  c->SetName("Converter2");  // another owner, another name space
  EXPECT_EQ(c->GetName(), "Converter2");
}

// ------------------------------------------------------ ANSI code page

TEST(PlatformLayer, Windows1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The round trip below shows that each of the 256 bytes maps to a distinct UTF-16 unit.
  const std::u16string wide = AnsiToUtf16(all);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(Utf16ToAnsi(wide), all);
  EXPECT_EQ(wide[0x80], u'\u20AC');
  EXPECT_EQ(wide[0x9F], u'\u0178');
  // These bytes have no Windows-1252 character and map to the code unit of the same value, which
  // is what lets them round trip.
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(wide[static_cast<std::size_t>(b)], b);
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(wide)), wide);
}

TEST(PlatformLayer, Utf16ToAnsiReplacesWhatWindows1252Lacks) {
  // U+0080 has no byte of its own, since 0x80 holds U+20AC, so it also becomes "?".
  EXPECT_EQ(Utf16ToAnsi(u"\u0100\u0410\u0080\u20AC"), "??\x3F\x80");
  // A character outside the BMP, stored as a surrogate pair, gives one "?", not two.
  EXPECT_EQ(Utf16ToAnsi(u"a\U0001F600b"), "a?b");
  // A lone UTF-8 lead byte decodes to U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
}

// --------------------------------------------------------------- clock

TEST(PlatformLayer, TwoDigits) {
  const std::pair<std::uint16_t, const char*> cases[] = {{0, "00"}, {5, "05"}, {42, "42"}, {123, "123"},
                                                         {65535, "65535"}};
  // Values below 10 get a leading zero; larger values are never cut, so 123 stays "123".
  for (auto [value, text] : cases) EXPECT_EQ(TwoDigits(value), text) << value;
}

TEST(PlatformLayer, NowAsISODateTimeReadsTheClock) {
  using namespace std::chrono;
  const auto fixed = sys_days{year{2009} / April / 4} + hours{9} + minutes{5} + seconds{7} + milliseconds{999};
  SetVxClock([fixed] { return time_point_cast<system_clock::duration>(fixed); });
  // The 999 milliseconds are dropped, not rounded, so the seconds stay 07.
  EXPECT_EQ(NowAsISODateTime(), "2009-04-04T09:05:07+00:00");
  SetVxClock([] { return system_clock::time_point{sys_days{year{2026} / December / 31} + hours{23} + minutes{59}}; });
  EXPECT_EQ(NowAsISODateTime(), "2026-12-31T23:59:00+00:00");
  // An empty function brings back the system clock. The real time is then checked only by shape:
  // 25 characters, "T" at index 10 and "+00:00" from index 19.
  SetVxClock({});
  const std::string now = NowAsISODateTime();
  EXPECT_EQ(now.size(), 25u);
  EXPECT_EQ(now.substr(10, 1), "T");
  EXPECT_EQ(now.substr(19), "+00:00");
}
