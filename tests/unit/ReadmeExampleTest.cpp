// The host examples of the README, line for line: converting a string and
// converting a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "ScratchFiles.h"

// ---- README: converting a string
#include "VexolinXHTML.h"
// ----

namespace fs = std::filesystem;

namespace {

std::string ConvertStringExample() {
  // ---- README: converting a string
  vexolin::TZRVexolinXHTML converter;
  converter.SetDocumentType(vexolin::dtHTML_401_Strict);
  converter.SetAddOuterHTML(false);  // the body alone, no head
  std::string body = converter.Convert("{\\rtf1 Hello, {\\b world}!\\par}");
  // ----
  return body;
}

void ConvertFileExample() {
  // ---- README: converting a file
  vexolin::TZRVexolinXHTML converter;  // XHTML 1.0 Strict, a complete document
  converter.SetConvertHyperlinks(true);
  converter.SetLogLevel(vexolin::logWarning);
  converter.SetOnLog([](vexolin::TObject*, vexolin::TLogLevel, const std::string& text) { std::cerr << text << '\n'; });
  try {
    converter.ConvertFile("letter.rtf", "letter.html");
  } catch (const vexolin::Exception& e) {  // a file that cannot be read or written
    std::cerr << e.what() << '\n';
  }
  // ----
}

}  // namespace

TEST(ReadmeExample, ConvertString) {
  EXPECT_EQ(ConvertStringExample(),
            "    <p>\r\n"
            "      Hello, <span style=\r\n"
            "      \"font-weight:bold;\">world</span>!\r\n"
            "    </p>\r\n");
}

TEST(ReadmeExample, ConvertFile) {
  const vexolin::test::TScratchDir dir;
  const vexolin::test::TCurrentDirectory cd(dir.Path());
  vexolin::test::WriteFile("letter.rtf", "{\\rtf1\\ansi Dear reader,\\par\\par see you.\\par}\r\n");
  testing::internal::CaptureStderr();
  ConvertFileExample();
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string html = vexolin::test::ReadFile("letter.html");

  // A folder in place of the letter: the host catches the library's error.
  fs::remove("letter.rtf");
  fs::remove("letter.html");
  fs::create_directory("letter.rtf");
  testing::internal::CaptureStderr();
  ConvertFileExample();
  const std::string folderErrors = testing::internal::GetCapturedStderr();
  const bool written = fs::exists("letter.html");

  EXPECT_EQ(errors, "");
  EXPECT_EQ(html.substr(0, 21), "<?xml version=\"1.0\"?>");
  EXPECT_NE(html.find("    <p>\r\n      Dear reader,\r\n    </p>\r\n    <p>\r\n    </p>\r\n"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 9), "</html>\r\n");
  EXPECT_EQ(folderErrors, "Cannot open file \"letter.rtf\"\n");
  EXPECT_FALSE(written);
}
