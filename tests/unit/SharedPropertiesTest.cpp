// Runs of one formatting share one properties object (to keep the tree of a
// large document small); whoever changes a run's properties must see only
// that run change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VexolinXHTML.h"
#include "VxDocument.h"

using namespace vexolin;

TEST(SharedProperties, ChangingARunCopiesItsPropertiesFirst) {
  TSimpleDomDocument doc;
  TParagraphNode* p = doc.Paragraph(0);
  auto bold = std::make_shared<TCharacterProperties>();
  bold->Style.Include(fsBold);
  p->Run(0)->ShareCharacterProperties(bold);
  doc.AppendText(u"a");
  p->AddTextNodeIfNeeded();
  p->Run(1)->ShareCharacterProperties(bold);
  doc.AppendText(u"b");

  p->Run(0)->Properties().FontSize = 30;  // a copy of its own first
  EXPECT_EQ(p->Run(0)->ReadProperties().FontSize, 30);
  EXPECT_TRUE(p->Run(0)->ReadProperties().IsBold());
  EXPECT_EQ(p->Run(1)->ReadProperties().FontSize, 0);
  EXPECT_EQ(bold->FontSize, 0);

  // GetData hands out the object to change as well.
  static_cast<TCharacterProperties*>(p->Run(1)->GetData())->Color = "#ff0000";
  EXPECT_EQ(p->Run(1)->ReadProperties().Color, "#ff0000");
  EXPECT_EQ(bold->Color, "");

  // A new run shares the default properties; changing it leaves the next new run alone.
  p->AddTextNodeIfNeeded();
  p->Run(2)->Properties().Language = "de";
  doc.AppendText(u"c");
  p->AddTextNodeIfNeeded();
  EXPECT_EQ(p->Run(3)->ReadProperties(), TCharacterProperties());
}

TEST(SharedProperties, EncodingOneRunLeavesItsTwinsAlone) {
  // "a" and "b" are formatted alike (and share properties); a handler that
  // changes "a" while it is encoded changes "a" only, and the link conversion
  // of "l" (which clears its underline and colour) leaves "m" underlined.
  TZRVexolinXHTML c;
  c.SetAddOuterHTML(false);
  c.SetConvertHyperlinks(true);
  c.SetOnBeforeEncode([](TObject*, ISimpleDomTextNode* run) {
    if (run->GetText() == u"a") run->Properties().FontSize = 30;
  });
  const std::string body = c.Convert(
      "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\b a\\b0 x\\b b\\b0 {\\ul\\cf1 l}{\\ul m}{\\ul\\cf1 n}}");
  EXPECT_NE(body.find("\"font-weight:bold;font-size:30pt;\">a</span>"), std::string::npos) << body;
  EXPECT_NE(body.find("\"font-weight:bold;\">b</span>"), std::string::npos) << body;
  EXPECT_NE(body.find("<a href=\"l\">l</a>"), std::string::npos) << body;
  EXPECT_NE(body.find("\"text-decoration:underline;\">m</span>"), std::string::npos) << body;
  EXPECT_NE(body.find("<a href=\"n\">n</a>"), std::string::npos) << body;
}
