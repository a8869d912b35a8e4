// Every RTF file of the corpus of real documents, converted for every
// document type and once as plain text: no crash, every opened element
// closed, and for the XHTML types well-formed XML (checked with xmllint when
// it is installed, in one run over all files).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchFiles.h"
#include "VexolinXHTML.h"

using namespace vexolin;
using namespace vexolin::test;
namespace fs = std::filesystem;

namespace {

// Elements that HTML 4.01 writes without an end tag.
bool IsHtmlVoid(const std::string& name) {
  static const char* const kVoid[] = {"br", "img", "meta", "link", "hr", "base", "input", "col", "area", "param"};
  return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return name == v; });
}

// Checks that every element opened in markup is closed by an end tag of its
// own name, in order. Comments, the XML declaration and the DOCTYPE are
// skipped; "<x />" closes itself; with html set, HTML's void elements need no
// end tag. Returns an empty text when the markup is balanced, otherwise what
// went wrong.
std::string CheckTagBalance(const std::string& markup, bool html) {
  std::vector<std::string> open;
  std::size_t i = 0;
  while ((i = markup.find('<', i)) != std::string::npos) {
    if (markup.compare(i, 4, "<!--") == 0) {
      std::size_t end = markup.find("-->", i + 4);
      if (end == std::string::npos) return "unterminated comment";
      i = end + 3;
      continue;
    }
    // Find the end of the tag, skipping quoted attribute values.
    std::size_t j = i + 1;
    char quote = 0;
    for (; j < markup.size(); ++j) {
      char c = markup[j];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (j >= markup.size()) return "unterminated tag at " + std::to_string(i);
    const std::string tag = markup.substr(i + 1, j - i - 1);
    i = j + 1;
    if (tag.empty()) return "empty tag";
    if (tag[0] == '?' || tag[0] == '!') continue;
    const bool closing = tag[0] == '/';
    const bool selfClosing = tag.back() == '/';
    std::size_t nameStart = closing ? 1 : 0;
    std::size_t nameEnd = tag.find_first_of(" \t\r\n/", nameStart);
    if (nameEnd == std::string::npos) nameEnd = tag.size();
    const std::string name = tag.substr(nameStart, nameEnd - nameStart);
    if (name.empty()) return "tag without a name: <" + tag + ">";
    if (closing) {
      if (open.empty()) return "</" + name + "> closes nothing";
      if (open.back() != name) return "</" + name + "> closes <" + open.back() + ">";
      open.pop_back();
    } else if (!selfClosing && !(html && IsHtmlVoid(name))) {
      open.push_back(name);
    }
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  return "";
}

}  // namespace

TEST(TagBalance, Checker) {
  EXPECT_EQ(CheckTagBalance("<p><b>x</b></p>", false), "");
  EXPECT_EQ(CheckTagBalance("<?xml version=\"1.0\"?>\n<!DOCTYPE html><html><!-- <p> --><br />x</html>", false), "");
  EXPECT_EQ(CheckTagBalance("<p title=\"a>b\">x</p>", false), "");
  EXPECT_EQ(CheckTagBalance("<p><br></p>", true), "");
  EXPECT_EQ(CheckTagBalance("<p><br></p>", false), "</p> closes <br>");
  EXPECT_EQ(CheckTagBalance("<ul><li>x</li></ol>", false), "</ol> closes <ul>");
  EXPECT_EQ(CheckTagBalance("<ul><li>x</li>", false), "<ul> is never closed");
  EXPECT_EQ(CheckTagBalance("x</p>", false), "</p> closes nothing");
  EXPECT_EQ(CheckTagBalance("<p", false), "unterminated tag at 0");
}

TEST(Corpus, EveryFileForEveryDocumentType) {
  const fs::path corpus = VEXOLIN_CORPUS;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus))
    if (entry.is_regular_file() && entry.path().extension() == ".rtf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  const bool haveXmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
  const TScratchDir scratchDir;
  const fs::path& scratch = scratchDir.Path();
  std::vector<std::string> xmlFiles;

  for (const auto& file : files) {
    const std::string rtf = ReadFile(file);
    const std::string name = file.stem().string();
    for (int type = 0; type <= kDocumentTypeCount; ++type) {
      // One conversion with everything that changes the markup switched on.
      TZRVexolinXHTML vx;
      const bool plain = type == kDocumentTypeCount;
      if (plain)
        vx.SetConvertToPlainText(true);
      else
        vx.SetDocumentType(static_cast<TDocumentType>(type));
      vx.SetConvertHyperlinks(true);
      vx.SetConvertSpaces(true);
      vx.SetConvertLanguage(true);
      vx.SetConvertIndent(true);
      vx.SetConvertEmptyParagraphs(true);
      vx.SetHyperlinkOptions({hoOpenInNewBrowser, hoReplaceEMailLinks});
      vx.GetOptionsOptimize()->SetIncludeDefaultFontStyle(true);
      const std::string out = vx.Convert(rtf);
      const std::string where = name + " as " + (plain ? std::string("plain text") : std::to_string(type));
      if (plain) continue;
      if (out.empty()) {
        // Only a text without an RTF header converts to nothing.
        EXPECT_NE(rtf.compare(0, 5, "{\\rtf"), 0) << where;
        continue;
      }
      EXPECT_EQ(CheckTagBalance(out, type <= dtHTML_401_Strict), "") << where;
      for (unsigned char c : out) {
        if (c >= 0x80) {
          ADD_FAILURE() << where << ": markup is not ASCII";
          break;
        }
      }
      if (type >= dtXHTML_10_Transitional && haveXmllint) {
        // The XHTML DTDs define &nbsp;, which xmllint does not load; the
        // character reference stands for it.
        std::string xml;
        xml.reserve(out.size());
        for (std::size_t i = 0; i < out.size();) {
          if (out.compare(i, 6, "&nbsp;") == 0) {
            xml += "&#160;";
            i += 6;
          } else {
            xml += out[i++];
          }
        }
        const fs::path path = scratch / (name + "." + std::to_string(type) + ".xml");
        std::ofstream(path, std::ios::binary) << xml;
        xmlFiles.push_back(path.string());
      }
    }
  }

  if (!xmlFiles.empty()) {
    // One xmllint run over every file; the file list goes through a file so
    // that no command line grows too long.
    const fs::path list = scratch / "files.txt";
    {
      std::ofstream out(list);
      for (const auto& f : xmlFiles) out << f << '\0';
    }
    const fs::path report = scratch / "xmllint.txt";
    const std::string command =
        "xargs -0 xmllint --noout < " + ShellQuoted(list.string()) + " > " + ShellQuoted(report.string()) + " 2>&1";
    const int rc = std::system(command.c_str());
    const std::string messages = ReadFile(report);
    EXPECT_EQ(rc, 0) << messages.substr(0, 4000);
    EXPECT_EQ(messages, "");
  }
}
