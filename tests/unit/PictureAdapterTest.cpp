#include <gtest/gtest.h>

#include "MetafileBytes.h"
#include "ScratchFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ExamplePictureAdapter.h"
#include "ExamplePictureSupport.h"
#include "VxCodePages.h"

using namespace vexolin;
namespace fs = std::filesystem;
using namespace vexolin::test;

namespace {

// Feeds one picture to an adapter as the parser does: next picture, the
// picture information, the data bytes, end of picture, then the markup.
struct Picture {
  std::uint8_t Type = 0;        // 0: no type control word
  std::uint8_t MappingMode = 0;  // set only when not 0
  std::uint32_t WidthGoal = 0;   // set only when not 0
  std::uint32_t HeightGoal = 0;  // set only when not 0
  Bytes Data;
};

std::string Feed(IVxPictureAdapter& adapter, const Picture& picture) {
  adapter.NextPicture();
  TPictureInformation* info = adapter.GetPictureInformation();
  if (picture.Type) info->PictureType = picture.Type;
  if (picture.MappingMode) info->MappingMode = picture.MappingMode;
  if (picture.WidthGoal) info->WidthGoal = picture.WidthGoal;
  if (picture.HeightGoal) info->HeightGoal = picture.HeightGoal;
  for (std::uint8_t b : picture.Data) adapter.WriteByte(b);
  adapter.EndPicture();
  return adapter.GetHTML();
}

// A fresh folder for the picture files of one test; removed afterwards.
class PictureFolder : public ::testing::Test {
protected:
  std::u16string Output(const std::string& name) const { return (dir_ / name).u16string(); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TScratchDir scratch_;
  fs::path dir_ = scratch_.Path();
};

const Bytes kMetafileBytes = {0x01, 0x00, 0x09, 0x00, 0x00, 0x03};

}  // namespace

// ----------------------------------------------------------- file names

TEST(PictureAdapter, ExtensionByPictureType) {
  const struct {
    std::uint8_t type;
    const char* extension;
  } cases[] = {{1, ".emf"}, {2, ".png"}, {3, ".jpg"}, {4, ".pict"}, {5, ".wmf"}};
  TNullPictureAdapter adapter;
  for (const auto& c : cases) {
    adapter.GetPictureInformation()->PictureType = c.type;
    EXPECT_EQ(adapter.GetExtension(), c.extension) << int(c.type);
  }
}

TEST(PictureAdapter, ExtensionOfAnUnknownTypeIsAnAssertionFailure) {
  // "Assertion failure (source\ExamplePictureSupport, line N)" with N a line number.
  const auto isAssertionMessage = [](const std::string& text) {
    const std::string prefix = "Assertion failure (source\\ExamplePictureSupport, line ";
    if (text.rfind(prefix, 0) != 0 || text.size() < prefix.size() + 2 || text.back() != ')') return false;
    const std::string number = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  std::string lines[2];
  int i = 0;
  for (std::uint8_t type : {0, 6}) {
    TNullPictureAdapter adapter;
    adapter.GetPictureInformation()->PictureType = type;
    try {
      adapter.GetExtension();
      ADD_FAILURE() << "no assertion for type " << int(type);
    } catch (const EAssertionFailed& e) {
      EXPECT_TRUE(isAssertionMessage(e.what())) << e.what();
      lines[i] = e.what();
    }
    ++i;
  }
  // Type 0 fails the check before the selection, 6 the selection's end.
  EXPECT_NE(lines[0], lines[1]);
  TNullPictureAdapter adapter;
  adapter.GetPictureInformation()->PictureType = 255;
  EXPECT_THROW(adapter.GetExtension(), EAssertionFailed);
  // The assertion is an exception of the system's class, which the
  // conversion catches like any other failure.
  EXPECT_THROW(adapter.GetHTML(), Exception);
}

TEST(PictureAdapter, PictureFileNames) {
  const struct {
    const char* output;
    std::int32_t index;
    std::uint8_t type;
    const char* expected;
  } cases[] = {
      {"", 3, 2, "picture3.png"},
      {"/srv/web/report.html", 2, 2, "report_2.png"},
      {"/srv/web/report", 1, 5, "report_1.wmf"},
      {"/srv/my.site/report", 4, 1, "report_4.emf"},     // a full stop of a folder is no extension
      {"report.tar.html", 12, 4, "report.tar_12.pict"},  // only the last extension goes
      {"/srv/web/", 1, 2, "_1.png"},
      // Only "/" ends a folder: a backslash or a colon is part of the name.
      {"C:\\web\\report.html", 2, 2, "C:\\web\\report_2.png"},
      {"C:report.html", 1, 5, "C:report_1.wmf"},
      {"C:\\my.site\\report", 4, 3, "C:\\my_4.jpg"},  // the extension is ".site\report"
  };
  for (const auto& c : cases) {
    TNullPictureAdapter adapter;
    adapter.SetOutputFileName(AnsiToUtf16(c.output));
    adapter.SetPictureIndex(c.index);
    adapter.GetPictureInformation()->PictureType = c.type;
    EXPECT_EQ(Utf16ToAnsi(adapter.GetPictureFileName()), c.expected) << c.output;
  }
}

TEST(PictureAdapter, OutputFileNameIsKeptAsItWasSet) {
  TNullPictureAdapter adapter;
  EXPECT_EQ(adapter.GetOutputFileName(), u"");
  adapter.SetOutputFileName(u"/srv/Gr\u00FC\u00DFe/report.html");
  EXPECT_EQ(adapter.GetOutputFileName(), u"/srv/Gr\u00FC\u00DFe/report.html");
  adapter.GetPictureInformation()->PictureType = 2;
  adapter.SetPictureIndex(1);
  EXPECT_EQ(adapter.GetPictureFileName(), u"report_1.png");
}

TEST(PictureAdapter, NextPictureNumbersThePicturesAndForgetsThePreviousOne) {
  TNullPictureAdapter adapter;
  EXPECT_EQ(adapter.GetPictureIndex(), 0);
  TPictureInformation* info = adapter.GetPictureInformation();
  info->PictureType = 5;
  info->MappingMode = 8;
  info->WidthGoal = 1500;
  info->HeightGoal = 750;
  info->Width = 10;
  info->Height = 20;
  adapter.NextPicture();
  EXPECT_EQ(adapter.GetPictureIndex(), 1);
  // The same object, all fields back to zero.
  EXPECT_EQ(adapter.GetPictureInformation(), info);
  EXPECT_EQ(info->PictureType, 0);
  EXPECT_EQ(info->MappingMode, 0);
  EXPECT_EQ(info->WidthGoal, 0u);
  EXPECT_EQ(info->HeightGoal, 0u);
  EXPECT_EQ(info->Width, 0);
  EXPECT_EQ(info->Height, 0);
  adapter.NextPicture();
  EXPECT_EQ(adapter.GetPictureIndex(), 2);
}

TEST(PictureAdapter, PrefixAndStreamAreStoredAsGiven) {
  TNullPictureAdapter adapter;
  adapter.SetPictureURLPrefix("images/");
  EXPECT_EQ(adapter.GetPictureURLPrefix(), "images/");
  EXPECT_EQ(adapter.GetStream(), nullptr);
}

// --------------------------------------------------------------- markup

TEST(PictureAdapter, NullAdapterMarkup) {
  TNullPictureAdapter adapter;
  adapter.SetOutputFileName(u"/srv/web/report.html");
  Feed(adapter, {.Type = 2, .WidthGoal = 1500, .HeightGoal = 750, .Data = {1, 2, 3}});
  std::string html = Feed(adapter, {.Type = 2, .WidthGoal = 1500, .HeightGoal = 750, .Data = {1, 2, 3}});
  EXPECT_EQ(html, "<img src=\"report_2.png\" height=\"50\" width=\"100\" alt=\"report_2.png\" />");
  adapter.SetPictureURLPrefix("http://example.org/img/");
  EXPECT_EQ(adapter.GetHTML(),
            "<img src=\"http://example.org/img/report_2.png\" height=\"50\" width=\"100\" alt=\"report_2.png\" />");
}

// The picture is named after the output file as the file system has it. Its
// src is a URL path segment: letters, digits and "-._~" as they are, every
// other byte of the name (ASCII, UTF-8 or not) as "%" and two hexadecimal
// digits. Its alt is ASCII text: "&<>\"" as named references, every character
// above 127 as a character reference, a byte that is not UTF-8 as "?". The
// prefix goes in front as it is.
TEST(PictureAdapter, MarkupOfNamesOutsideTheAnsiCodePage) {
  const auto escaped = [](const char16_t* before, char16_t byte, const char16_t* after) {
    return std::u16string(before) + static_cast<char16_t>(0xDC00 + byte) + after;
  };
  const struct {
    std::u16string output;
    std::u16string picture;
    std::string prefix;
    std::string src;
    std::string alt;
  } cases[] = {
      {u"/srv/web/my report.html", u"my report_1.png", "", "my%20report_1.png", "my report_1.png"},
      {u"/srv/100% <&>.html", u"100% <&>_1.png", "", "100%25%20%3C%26%3E_1.png", "100% &lt;&amp;&gt;_1.png"},
      {u"/srv/Gr\u00FC\u00DFe.html", u"Gr\u00FC\u00DFe_1.png", "", "Gr%C3%BC%C3%9Fe_1.png", "Gr&#252;&#223;e_1.png"},
      {u"/srv/\u20AC\u0152.html", u"\u20AC\u0152_1.png", "", "%E2%82%AC%C5%92_1.png", "&#8364;&#338;_1.png"},
      {u"/srv/\u041E\u0442\u0447\u0451\u0442/\u0438\u0442\u043E\u0433.html", u"\u0438\u0442\u043E\u0433_1.png", "",
       "%D0%B8%D1%82%D0%BE%D0%B3_1.png", "&#1080;&#1090;&#1086;&#1075;_1.png"},
      {u"\u5831\u544A.html", u"\u5831\u544A_1.png", "", "%E5%A0%B1%E5%91%8A_1.png", "&#22577;&#21578;_1.png"},
      {u"/srv/\U0001F600.html", u"\U0001F600_1.png", "", "%F0%9F%98%80_1.png", "&#128512;_1.png"},
      {escaped(u"/srv/r", 0xE9, u"port.html"), escaped(u"r", 0xE9, u"port_1.png"), "", "r%E9port_1.png",
       "r?port_1.png"},
      {u"/srv/\u0438.html", u"\u0438_1.png", "http://example.org/caf\xE9/", "http://example.org/caf\xE9/%D0%B8_1.png",
       "&#1080;_1.png"},
  };
  for (const auto& c : cases) {
    TNullPictureAdapter null;
    TWMFAdapter wmf;
    for (TPictureAdapter* adapter : {static_cast<TPictureAdapter*>(&null), static_cast<TPictureAdapter*>(&wmf)}) {
      adapter->SetOutputFileName(c.output);
      adapter->SetPictureURLPrefix(c.prefix);
      adapter->NextPicture();
      adapter->GetPictureInformation()->PictureType = 2;
      adapter->GetPictureInformation()->WidthGoal = 1500;
      adapter->GetPictureInformation()->HeightGoal = 750;
      EXPECT_EQ(adapter->GetOutputFileName(), c.output) << c.src;
      EXPECT_EQ(adapter->GetPictureFileName(), c.picture) << c.src;
    }
    const std::string start = "<img src=\"" + c.src + "\" height=\"50\" width=\"100\"";
    EXPECT_EQ(null.GetHTML(), start + " alt=\"" + c.alt + "\" />");
    EXPECT_EQ(wmf.GetHTML(), start + " border=\"0\"/>");
  }
}

TEST(PictureAdapter, PixelSizesRoundUp) {
  const struct {
    std::uint32_t goal;
    const char* pixels;
  } cases[] = {{0, "0"}, {1, "1"}, {15, "1"}, {1500, "100"}, {1501, "101"}};
  for (const auto& c : cases) {
    TNullPictureAdapter adapter;
    adapter.NextPicture();
    adapter.GetPictureInformation()->PictureType = 3;
    adapter.GetPictureInformation()->WidthGoal = c.goal;
    adapter.GetPictureInformation()->HeightGoal = c.goal;
    EXPECT_EQ(adapter.GetHTML(), std::string("<img src=\"picture1.jpg\" height=\"") + c.pixels + "\" width=\"" +
                                     c.pixels + "\" alt=\"picture1.jpg\" />");
  }
}

TEST(PictureAdapter, WmfAdapterMarkup) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(u"/srv/web/report.html");
  adapter.NextPicture();
  TPictureInformation* info = adapter.GetPictureInformation();
  info->PictureType = 5;
  info->WidthGoal = 1500;
  info->HeightGoal = 750;
  EXPECT_EQ(adapter.GetHTML(), "<img src=\"report_1.wmf\" height=\"50\" width=\"100\" border=\"0\"/>");
}

TEST(PictureAdapter, NullAdapterWritesNothing) {
  TNullPictureAdapter adapter;
  TScratchDir dir;
  {
    TCurrentDirectory cd(dir.Path());
    EXPECT_EQ(Feed(adapter, {.Type = 2, .Data = {1, 2}}),
              "<img src=\"picture1.png\" height=\"0\" width=\"0\" alt=\"picture1.png\" />");
  }
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// ------------------------------------------------------ picture files

TEST_F(PictureFolder, HeaderOfA1500By750Picture) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("report.html"));
  Feed(adapter, {.Type = 5, .MappingMode = 8, .WidthGoal = 1500, .HeightGoal = 750, .Data = {}});
  Feed(adapter, {.Type = 2, .WidthGoal = 1500, .HeightGoal = 750, .Data = {0x89}});
  const Bytes expected = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64,
                          0x00, 0x32, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x27, 0x57};
  EXPECT_EQ(ReadBytes(dir_ / "report_2.png"), expected);
  EXPECT_EQ(MetafileHeader(100, 50), expected);
  // A picture group without data bytes creates no file.
  EXPECT_EQ(Files(), std::vector<std::string>{"report_2.png"});
}

TEST_F(PictureFolder, ThreeMetafilesNamedAfterTheOutputFile) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("report.html"));
  std::vector<std::string> html;
  const std::uint32_t widths[] = {1500, 3000, 1501};
  for (std::uint32_t w : widths)
    html.push_back(Feed(adapter, {.Type = 5, .MappingMode = 8, .WidthGoal = w, .HeightGoal = 750,
                                  .Data = kMetafileBytes}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"report_1.wmf", "report_2.wmf", "report_3.wmf"}));
  EXPECT_EQ(ReadBytes(dir_ / "report_1.wmf"), Concat(MetafileHeader(100, 50), kMetafileBytes));
  EXPECT_EQ(ReadBytes(dir_ / "report_2.wmf"), Concat(MetafileHeader(200, 50), kMetafileBytes));
  EXPECT_EQ(ReadBytes(dir_ / "report_3.wmf"), Concat(MetafileHeader(101, 50), kMetafileBytes));
  EXPECT_EQ(html[0], "<img src=\"report_1.wmf\" height=\"50\" width=\"100\" border=\"0\"/>");
  EXPECT_EQ(html[1], "<img src=\"report_2.wmf\" height=\"50\" width=\"200\" border=\"0\"/>");
  EXPECT_EQ(html[2], "<img src=\"report_3.wmf\" height=\"50\" width=\"101\" border=\"0\"/>");
}

TEST_F(PictureFolder, WithoutAnOutputFileNameThePicturesGoToTheCurrentDirectory) {
  TCurrentDirectory cd(dir_);
  TWMFAdapter adapter;
  for (int i = 0; i < 3; ++i) Feed(adapter, {.Type = 5, .MappingMode = 8, .Data = kMetafileBytes});
  EXPECT_EQ(Files(), (std::vector<std::string>{"picture1.wmf", "picture2.wmf", "picture3.wmf"}));
  EXPECT_EQ(ReadBytes(dir_ / "picture3.wmf"), Concat(MetafileHeader(0, 0), kMetafileBytes));
}

TEST_F(PictureFolder, OtherPicturesLeaveTheHeaderAlone) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("report"));
  Feed(adapter, {.Type = 2, .WidthGoal = 150, .HeightGoal = 300, .Data = {0x89, 0x50, 0x4E, 0x47}});
  // A metafile of another mapping mode keeps its bytes out as well.
  Feed(adapter, {.Type = 5, .MappingMode = 1, .Data = kMetafileBytes});
  EXPECT_EQ(ReadBytes(dir_ / "report_1.png"), MetafileHeader(10, 20));
  EXPECT_EQ(ReadBytes(dir_ / "report_2.wmf"), MetafileHeader(0, 0));
}

// The picture information starts afresh with every picture: a PNG after a
// metafile of mapping mode 8 gets no metafile bytes, and a picture without
// goal sizes gets none of the earlier picture's.
TEST_F(PictureFolder, NothingCarriesOverFromThePreviousPicture) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("report.html"));
  Feed(adapter, {.Type = 5, .MappingMode = 8, .WidthGoal = 1500, .HeightGoal = 750, .Data = kMetafileBytes});
  const std::string html = Feed(adapter, {.Type = 2, .Data = {0x89, 0x50}});
  EXPECT_EQ(ReadBytes(dir_ / "report_2.png"), MetafileHeader(0, 0));
  EXPECT_EQ(html, "<img src=\"report_2.png\" height=\"0\" width=\"0\" border=\"0\"/>");
  // A picture without a type of its own no longer borrows the previous one.
  EXPECT_THROW(Feed(adapter, {.Data = {1}}), EAssertionFailed);
}

TEST_F(PictureFolder, SizesKnownAtTheFirstByteGoIntoTheHeader) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("report.html"));
  adapter.NextPicture();
  TPictureInformation* info = adapter.GetPictureInformation();
  info->PictureType = 5;
  info->MappingMode = 8;
  adapter.WriteByte(0xAA);
  info->WidthGoal = 1500;
  info->HeightGoal = 750;
  adapter.WriteByte(0xBB);
  adapter.EndPicture();
  EXPECT_EQ(ReadBytes(dir_ / "report_1.wmf"), Concat(MetafileHeader(0, 0), {0xAA, 0xBB}));
  EXPECT_EQ(adapter.GetHTML(), "<img src=\"report_1.wmf\" height=\"50\" width=\"100\" border=\"0\"/>");
}

TEST_F(PictureFolder, AFirstPictureWithoutATypeFailsAtItsFirstByte) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("report.html"));
  adapter.NextPicture();
  EXPECT_THROW(adapter.WriteByte(1), EAssertionFailed);
  EXPECT_EQ(adapter.GetStream(), nullptr);
  EXPECT_TRUE(Files().empty());
}

TEST_F(PictureFolder, AFileThatCannotBeCreatedRaisesAndLeavesNoStream) {
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("missing/report.html"));
  adapter.NextPicture();
  adapter.GetPictureInformation()->PictureType = 2;
  EXPECT_THROW(adapter.WriteByte(1), Exception);
  EXPECT_EQ(adapter.GetStream(), nullptr);
}

TEST_F(PictureFolder, BeginPictureReplacesAnExistingFile) {
  std::ofstream(dir_ / "report_1.png") << "an older and much longer file than the header";
  TWMFAdapter adapter;
  adapter.SetOutputFileName(Output("report.html"));
  Feed(adapter, {.Type = 2, .Data = {1}});
  EXPECT_EQ(ReadBytes(dir_ / "report_1.png"), MetafileHeader(0, 0));
}

// A conversion that fails or stops inside a picture group never ends the
// picture. Its file is closed all the same, with all bytes written, when the
// adapter is released, when the output file name is set again (the file
// conversion clears it at its end, whatever the outcome), or when the host
// closes the picture.
TEST_F(PictureFolder, AnOpenPictureIsClosedWithoutItsEnd) {
  const struct {
    const char* how;
    std::function<void(std::shared_ptr<TWMFAdapter>&)> close;
  } cases[] = {
      {"adapter released", [](std::shared_ptr<TWMFAdapter>& a) { a.reset(); }},
      {"output file name cleared", [](std::shared_ptr<TWMFAdapter>& a) { a->SetOutputFileName(u""); }},
      {"output file name set", [&](std::shared_ptr<TWMFAdapter>& a) { a->SetOutputFileName(Output("next.html")); }},
      {"picture closed", [](std::shared_ptr<TWMFAdapter>& a) { a->ClosePicture(); }},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "report_1.wmf");
    std::shared_ptr<TWMFAdapter> adapter = std::make_shared<TWMFAdapter>();
    adapter->SetOutputFileName(Output("report.html"));
    adapter->NextPicture();
    adapter->GetPictureInformation()->PictureType = 5;
    adapter->GetPictureInformation()->MappingMode = 8;
    for (std::uint8_t b : kMetafileBytes) adapter->WriteByte(b);
    EXPECT_NE(adapter->GetStream(), nullptr) << c.how;
    c.close(adapter);
    if (adapter) {
      EXPECT_EQ(adapter->GetStream(), nullptr) << c.how;
    }
    EXPECT_EQ(ReadBytes(dir_ / "report_1.wmf"), Concat(MetafileHeader(0, 0), kMetafileBytes)) << c.how;
    // Closing again, with no picture open, does nothing.
    if (adapter) adapter->ClosePicture();
  }
  // The null adapter has no file to close.
  TNullPictureAdapter null;
  null.ClosePicture();
  EXPECT_EQ(Files(), std::vector<std::string>{"report_1.wmf"});
}
