// The example picture adapters inside whole conversions: the component hands
// them the pictures of the RTF input, they write the picture files and give
// the markup that stands for each picture.
#include <gtest/gtest.h>

#include "MetafileBytes.h"
#include "ScratchFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ExamplePictureAdapter.h"
#include "ExamplePictureSupport.h"
#include "VexolinXHTML.h"
#include "VxCodePages.h"

using namespace vexolin;
namespace fs = std::filesystem;
using namespace vexolin::test;

namespace {

// Three metafiles of mapping mode 8, the second without goal sizes.
const char* const kThreeMetafiles =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
    "one{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100090000\r\n030b}"
    "two{\\pict\\wmetafile8\\picw10\\pich10 010009}"
    "three{\\pict\\wmetafile8\\picwgoal1501\\pichgoal15 ff}\\par}";

const Bytes kFirstBytes = {0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x0b};

class PictureConversion : public ::testing::Test {
protected:
  void SetUp() override {
    converter_.SetConvertPictures(true);
    converter_.SetOnLog([this](TObject*, TLogLevel level, const std::string& text) {
      if (level >= logError) errors_.push_back(text);
    });
  }
  // Converts rtf as a file into dir_/output and returns the markup.
  std::string ConvertFile(const std::string& rtf, const fs::path& output = "report.html") {
    {
      std::ofstream(dir_ / "input.rtf", std::ios::binary) << rtf;
    }
    converter_.ConvertFile(dir_ / "input.rtf", dir_ / output);
    return ReadFile(dir_ / output);
  }

  std::vector<std::string> PictureFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "input.rtf" && name != "report.html") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TScratchDir scratch_;
  fs::path dir_ = scratch_.Path();
  TZRVexolinXHTML converter_;
  std::vector<std::string> errors_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The bytes that a URL's "%XX" escapes stand for.
std::string PercentDecoded(const std::string& url) {
  std::string bytes;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size()) {
      bytes.push_back(static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      bytes.push_back(url[i]);
    }
  }
  return bytes;
}

// The text of an ASCII attribute value, in UTF-8: its references decoded.
std::string AttributeText(const std::string& value) {
  std::u16string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::size_t end = value.find(';', i);
    if (value[i] != '&' || end == std::string::npos) {
      text.push_back(static_cast<unsigned char>(value[i]));
      continue;
    }
    const std::string name = value.substr(i + 1, end - i - 1);
    if (name[0] == '#') {
      const auto c = static_cast<char32_t>(std::stoul(name.substr(1)));
      if (c > 0xFFFF) {
        text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        text.push_back(static_cast<char16_t>(c));
      }
    }
    text += name == "quot" ? u"\"" : name == "lt" ? u"<" : name == "gt" ? u">" : name == "amp" ? u"&" : u"";
    i = end;
  }
  return Utf16ToFileName(text).native();
}

}  // namespace

TEST_F(PictureConversion, FileConversionNamesThePicturesAfterTheOutputFile) {
  auto adapter = std::make_shared<TWMFAdapter>();
  converter_.SetPictureAdapter(adapter);
  const std::string html = ConvertFile(kThreeMetafiles);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(PictureFiles(), (std::vector<std::string>{"report_1.wmf", "report_2.wmf", "report_3.wmf"}));
  EXPECT_EQ(ReadBytes(dir_ / "report_1.wmf"), Concat(MetafileHeader(100, 50), kFirstBytes));
  // The second picture sets no goal size: it has none, whatever the first had.
  EXPECT_EQ(ReadBytes(dir_ / "report_2.wmf"), Concat(MetafileHeader(0, 0), {0x01, 0x00, 0x09}));
  EXPECT_EQ(ReadBytes(dir_ / "report_3.wmf"), Concat(MetafileHeader(101, 1), {0xff}));
  const std::string first = "<img src=\"report_1.wmf\" height=\"50\" width=\"100\" border=\"0\"/>";
  const std::string second = "<img src=\"report_2.wmf\" height=\"0\" width=\"0\" border=\"0\"/>";
  const std::string third = "<img src=\"report_3.wmf\" height=\"1\" width=\"101\" border=\"0\"/>";
  // In the order of the pictures, each in place of its picture group.
  const std::size_t p1 = html.find(first), p2 = html.find(second), p3 = html.find(third);
  ASSERT_NE(p3, std::string::npos) << html;
  EXPECT_LT(html.find("one"), p1);
  EXPECT_LT(p1, html.find("two"));
  EXPECT_LT(html.find("two"), p2);
  EXPECT_LT(p2, html.find("three"));
  EXPECT_LT(html.find("three"), p3);
  // The file conversion hands the adapter the output name only while it runs.
  EXPECT_EQ(adapter->GetOutputFileName(), u"");
}

TEST_F(PictureConversion, TextConversionWritesPicturesToTheCurrentDirectory) {
  TCurrentDirectory cd(dir_);
  converter_.SetPictureAdapter(std::make_shared<TWMFAdapter>());
  const std::string html = converter_.Convert(kThreeMetafiles);
  EXPECT_EQ(PictureFiles(), (std::vector<std::string>{"picture1.wmf", "picture2.wmf", "picture3.wmf"}));
  EXPECT_TRUE(Contains(html, "<img src=\"picture1.wmf\" height=\"50\" width=\"100\" border=\"0\"/>")) << html;
  EXPECT_TRUE(Contains(html, "<img src=\"picture3.wmf\"")) << html;
}

TEST_F(PictureConversion, NullAdapterWritesNoFiles) {
  converter_.SetPictureAdapter(std::make_shared<TNullPictureAdapter>());
  const std::string html = ConvertFile(
      "{\\rtf1\\ansi {\\pict\\pngblip\\picwgoal1500\\pichgoal750 89504e47}{\\pict\\jpegblip ffd8}\\par}");
  EXPECT_TRUE(PictureFiles().empty());
  EXPECT_TRUE(Contains(html, "<img src=\"report_1.png\" height=\"50\" width=\"100\" alt=\"report_1.png\" />"))
      << html;
  EXPECT_TRUE(Contains(html, "<img src=\"report_2.jpg\" height=\"0\" width=\"0\" alt=\"report_2.jpg\" />")) << html;
}

// A PNG after a metafile of mapping mode 8 is a PNG of its own: its file
// holds the header alone, and none of the metafile's bytes or sizes.
TEST_F(PictureConversion, APictureDoesNotInheritThePreviousPicturesInformation) {
  converter_.SetPictureAdapter(std::make_shared<TWMFAdapter>());
  const std::string html = ConvertFile(
      "{\\rtf1\\ansi {\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100}{\\pict\\pngblip 89504e47}\\par}");
  EXPECT_EQ(PictureFiles(), (std::vector<std::string>{"report_1.wmf", "report_2.png"}));
  EXPECT_EQ(ReadBytes(dir_ / "report_2.png"), MetafileHeader(0, 0));
  EXPECT_TRUE(Contains(html, "<img src=\"report_2.png\" height=\"0\" width=\"0\" border=\"0\"/>")) << html;
}

// A conversion that fails inside a picture never ends it; the file conversion
// still closes the picture file, since it clears the adapter's output file
// name at its end: the file holds the bytes written up to the failure while
// the adapter lives on.
TEST_F(PictureConversion, AFileConversionThatFailsInsideAPictureClosesItsFile) {
  auto adapter = std::make_shared<TWMFAdapter>();
  converter_.SetPictureAdapter(adapter);
  ConvertFile("{\\rtf1\\ansi x{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 010009zz00}\\par}");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "'$zz' is not a valid integer value");
  EXPECT_EQ(adapter->GetStream(), nullptr);
  EXPECT_EQ(ReadBytes(dir_ / "report_1.wmf"), Concat(MetafileHeader(100, 50), {0x01, 0x00, 0x09}));
}

// A picture without a type control word fails the adapter's assertion; the
// conversion reports it like any failure while parsing.
TEST_F(PictureConversion, APictureWithoutATypeEndsTheConversion) {
  converter_.SetPictureAdapter(std::make_shared<TWMFAdapter>());
  const std::string result = converter_.Convert("{\\rtf1\\ansi text{\\pict\\picwgoal15 0102}\\par}");
  EXPECT_EQ(result, "");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].rfind("Assertion failure (source\\ExamplePictureSupport, line ", 0), 0u) << errors_[0];
}

// An output file whose name Windows-1252 cannot spell, or whose bytes are not
// even UTF-8: the pictures go beside it under names of the very same bytes,
// and the markup names them by URL. Everything else of the output is what the
// output file report.html gets.
TEST_F(PictureConversion, PicturesBesideAnOutputNamedOutsideTheAnsiCodePage) {
  converter_.SetPictureAdapter(std::make_shared<TWMFAdapter>());
  const std::string reference = ConvertFile(kThreeMetafiles);
  ASSERT_TRUE(Contains(reference, "<img src=\"report_3.wmf\"")) << reference;

  // Folder and name as the bytes the file system has; the name's bytes in the URL.
  const struct {
    std::string folder;
    std::string name;
    std::string url;
  } cases[] = {
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82", "\xD0\xB8\xD1\x82\xD0\xBE\xD0\xB3",
       "%D0%B8%D1%82%D0%BE%D0%B3"},
      {"", "\xE5\xA0\xB1\xE5\x91\x8A", "%E5%A0%B1%E5%91%8A"},
      {"", "r\xE9port", "r%E9port"},  // a byte that is not UTF-8
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path folder = fs::path(std::to_string(++n)) / fs::path(c.folder);
    fs::create_directories(dir_ / folder);
    errors_.clear();
    converter_.SetPictureAdapter(std::make_shared<TWMFAdapter>());  // numbers from 1 again
    const std::string html = ConvertFile(kThreeMetafiles, folder / fs::path(c.name + ".html"));
    EXPECT_TRUE(errors_.empty()) << c.url << ": " << errors_.front();

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_ / folder)) files.push_back(entry.path().filename().native());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{c.name + ".html", c.name + "_1.wmf", c.name + "_2.wmf",
                                               c.name + "_3.wmf"}))
        << c.url;
    EXPECT_EQ(ReadBytes(dir_ / folder / fs::path(c.name + "_1.wmf")), Concat(MetafileHeader(100, 50), kFirstBytes))
        << c.url;
    EXPECT_EQ(ReadBytes(dir_ / folder / fs::path(c.name + "_2.wmf")), Concat(MetafileHeader(0, 0), {0x01, 0x00, 0x09}))
        << c.url;
    EXPECT_EQ(ReadBytes(dir_ / folder / fs::path(c.name + "_3.wmf")), Concat(MetafileHeader(101, 1), {0xff}))
        << c.url;

    std::string expected = reference;
    for (std::size_t at = 0; (at = expected.find("src=\"report_", at)) != std::string::npos; at += 5)
      expected.replace(at + 5, 6, c.url);
    EXPECT_EQ(html, expected) << c.url;
  }
}

// An output file whose name holds markup, URL syntax, a backslash or letters
// beyond ASCII: each picture's src is one URL path segment that names the
// picture file written beside the output, its alt is the name as ASCII text,
// the element has no attribute but its own, and the XHTML output stays
// well-formed. The alt keeps tabs and line ends as references; other control
// characters, which XML cannot hold, show as "?".
TEST_F(PictureConversion, PictureNamesStayInsideTheirAttributes) {
  const std::string names[] = {
      "q\"x onerror=\"alert(1)", "Q&A", "a<b>", "100%41", "a:b", "back\\slash", "sp ace#frag?q=1", "line\nend",
      "it's", "tab\tand\rreturn", "bell\a", "plain-name_1.~x",
      "R\xC3\xA9sum\xC3\xA9", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82", "\xE2\x82\xAC 5",
  };
  const std::string rtf = "{\\rtf1\\ansi a{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100}b\\par}";
  const bool haveXmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
  int n = 0;
  for (const std::string& name : names) {
    for (const bool null : {false, true}) {
      const fs::path folder = std::to_string(++n);
      fs::create_directory(dir_ / folder);
      errors_.clear();
      if (null)
        converter_.SetPictureAdapter(std::make_shared<TNullPictureAdapter>());
      else
        converter_.SetPictureAdapter(std::make_shared<TWMFAdapter>());
      const fs::path output = folder / (name + ".html");
      const std::string html = ConvertFile(rtf, output);
      EXPECT_TRUE(errors_.empty()) << name << ": " << errors_.front();
      EXPECT_EQ(html.find("<img"), html.rfind("<img")) << name;

      // <img src="..." height="50" width="100" then border="0"/> or alt="..." />
      const std::size_t start = html.find("<img src=\"");
      ASSERT_NE(start, std::string::npos) << name << "\n" << html;
      const std::size_t srcEnd = html.find('"', start + 10);
      const std::string src = html.substr(start + 10, srcEnd - start - 10);
      EXPECT_EQ(src.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
                std::string::npos)
          << name << ": " << src;
      EXPECT_EQ(PercentDecoded(src), name + "_1.wmf");
      const std::string sizes = "\" height=\"50\" width=\"100\"";
      ASSERT_EQ(html.compare(srcEnd, sizes.size(), sizes), 0) << name << "\n" << html;
      const std::size_t rest = srcEnd + sizes.size();
      if (null) {
        ASSERT_EQ(html.compare(rest, 6, " alt=\""), 0) << name << "\n" << html;
        const std::size_t altEnd = html.find('"', rest + 6);
        const std::string alt = html.substr(rest + 6, altEnd - rest - 6);
        EXPECT_EQ(alt.find_first_of("<>"), std::string::npos) << name << ": " << alt;
        EXPECT_TRUE(std::all_of(alt.begin(), alt.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            << name << ": " << alt;
        EXPECT_EQ(html.compare(altEnd, 4, "\" />"), 0) << name << "\n" << html;
        // A control character that XML lacks shows as "?".
        std::string text = name + "_1.wmf";
        std::replace(text.begin(), text.end(), '\a', '?');
        EXPECT_EQ(AttributeText(alt), text);
      } else {
        EXPECT_EQ(html.compare(rest, 13, " border=\"0\"/>"), 0) << name << "\n" << html;
        EXPECT_TRUE(fs::exists(dir_ / folder / PercentDecoded(src))) << name;
      }

      if (haveXmllint) {
        const fs::path copy = dir_ / folder / "copy.xhtml";
        WriteFile(copy, html);
        EXPECT_EQ(std::system(("xmllint --noout " + ShellQuoted(copy.string()) + " 2>/dev/null").c_str()), 0) << name;
      }
    }
  }
}
