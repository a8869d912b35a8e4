// Faults that the fuzz targets (fuzz/) found, each with the smallest input that
// shows it; the inputs themselves are kept in fuzz/regressions/ and replayed by
// CTest as well.
#include <gtest/gtest.h>

#include "StubPictureAdapter.h"

#include <memory>
#include <string>

#include "VexolinXHTML.h"
#include "VxStream.h"

using namespace vexolin;

namespace {


}  // namespace

// Underlined blue text is link text, but a picture, a line break or a tab
// inside it is ready markup: made into a link it ended up inside an href
// attribute ("<a href="<img ...>">").
TEST(FuzzFindings, ReadyMarkupInsideLinkTextIsNoLink) {
  TZRVexolinXHTML c;
  c.SetAddOuterHTML(false);
  c.SetConvertHyperlinks(true);
  c.SetConvertPictures(true);
  c.SetPictureAdapter(std::make_shared<vexolin::test::TStubPictureAdapter>("<img src=\"p.png\" />"));
  const std::string body =
      c.Convert("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\ul\\cf1 http://a.example/{\\pict\\pngblip 89}\\line\\tab b}");
  EXPECT_NE(body.find("<a href=\"http://a.example/\">http://a.example/</a>"), std::string::npos) << body;
  EXPECT_NE(body.find("<a href=\"b\">b</a>"), std::string::npos) << body;
  EXPECT_EQ(body.find("href=\"<"), std::string::npos) << body;
  EXPECT_EQ(body.find("href=\"&"), std::string::npos) << body;
  EXPECT_NE(body.find("<img src=\"p.png\" />"), std::string::npos) << body;
  EXPECT_NE(body.find("<br />"), std::string::npos) << body;
}
