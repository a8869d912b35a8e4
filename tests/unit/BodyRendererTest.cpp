// The body renderer on hand-built document trees: blank paragraphs, lists,
// pretty indents, plain text, the encoding events and failures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "VexolinXHTML.h"
#include "VxCodePages.h"
#include "VxDocument.h"
#include "VxException.h"
#include "VxOutputWriter.h"

using namespace vexolin;

namespace {

// Values stored in ListLevelKind; the cases below expect kBullet to open a <ul> and kNumbered,
// like kinds 1 and 2, an <ol>.
constexpr std::uint8_t kBullet = 11;
constexpr std::uint8_t kNumbered = 3;

// One paragraph of a hand-built document: its run texts and, for a list
// item, its list kind.
struct Para {
  // One run per string. An empty vector gives a paragraph with no runs, and the "all blank" case
  // expects it to render to nothing, like a blank one.
  std::vector<std::string> runs;
  // Zero marks an ordinary paragraph; any other value makes the paragraph a list item of that
  // kind.
  std::uint8_t list = 0;
  // Applied to every run of the paragraph, so one style covers the whole paragraph.
  TCharacterProperties style{};
};

// Paragraphs follow the vector in order. The first entry fills the paragraph that LastParagraph
// returns on the new document instead of adding one, so the document never starts with an extra
// blank paragraph.
std::shared_ptr<TSimpleDomDocument> Build(const std::vector<Para>& paragraphs) {
  auto doc = NewDocument();
  bool first = true;
  for (const auto& p : paragraphs) {
    TParagraphNode* node = first ? doc->LastParagraph() : doc->AddParagraph();
    first = false;
    for (const auto& text : p.runs) {
      node->AddTextNodeIfNeeded();
      // Run text goes through AnsiToUtf16, so byte strings in the cases are read as ANSI text, not
      // UTF-8.
      node->LastRun()->SetText(AnsiToUtf16(text));
      node->LastRun()->AssignCharacterProperties(p.style);
    }
    node->Properties().IsListItem = p.list != 0;
    node->Properties().ListLevelKind = p.list;
  }
  return doc;
}

// Bundles a converter with the two writer switches the tests vary. Each Render builds a fresh
// TVxOutputWriter from the current settings, so changes made to vx between calls apply to the next
// render.
struct Renderer {
  TZRVexolinXHTML vx;
  bool asBreak = false;
  bool plain = false;

  // Sets the translator's paragraph defaults to the converter's own paragraph tag with an empty
  // second argument; the expected strings below use plain "<p>" tags.
  Renderer() { vx.GetTranslator()->SetParagraphDefaults(vx.GetParagraphTag(), ""); }

  // The converter and document are set first, then the empty-paragraph and line-break strings
  // taken from vx, then the mode flags. Only then does Execute run, and GetResult returns the body
  // text it wrote.
  std::string Render(const std::shared_ptr<TSimpleDomDocument>& doc) {
    TVxOutputWriter writer;
    writer.SetConverter(&vx);
    writer.SetDocument(doc);
    writer.SetEmptyParagraphAsBreak(asBreak);
    writer.SetEmptyParagraph(vx.GetEmptyParagraph());
    writer.SetLineBreak(vx.GetLineBreak());
    writer.SetConvertToPlainText(plain);
    writer.Execute();
    return writer.GetResult();
  }
};

// Expected text with pretty indents: each tag sits on its own CRLF-terminated line, with block
// tags indented four spaces and their content six.
const std::string kP_a = "    <p>\r\n      a\r\n    </p>\r\n";
const std::string kP_c = "    <p>\r\n      c\r\n    </p>\r\n";
const std::string kEmpty = "    <p>\r\n    </p>\r\n";
// Item tags and item text all sit at six spaces, inside a list whose own tags sit at four.
std::string Item(const std::string& text) { return "      <li>\r\n      " + text + "\r\n      </li>\r\n"; }
std::string Ul(const std::string& items) { return "    <ul>\r\n" + items + "    </ul>\r\n"; }
std::string Ol(const std::string& items) { return "    <ol>\r\n" + items + "    </ol>\r\n"; }

}  // namespace

// Each case gets a fresh document and Renderer, so no state carries between cases. In "blank item
// inside", the blank bullet closes the first <ul>, renders as an empty <p>, and a new <ul> opens
// for "b".
TEST(BodyRenderer, MarkupRoad) {
  struct Case {
    const char* name;
    std::vector<Para> doc;
    std::string body;
  };
  const Case cases[] = {
      {"all blank", {{{""}}, {{" ", ""}}, {{}}}, ""},
      {"final paragraph mark", {{{"a"}}, {{""}}}, kP_a},
      {"blank between", {{{"a"}}, {{""}}, {{"c"}}}, kP_a + kEmpty + kP_c},
      {"runs joined", {{{"a", "b"}}}, "    <p>\r\n      ab\r\n    </p>\r\n"},
      {"two bullets", {{{"a"}, kBullet}, {{"b"}, kBullet}}, Ul(Item("a") + Item("b"))},
      {"list then paragraph", {{{"a"}, kNumbered}, {{"c"}}}, Ol(Item("a")) + kP_c},
      {"paragraph then list", {{{"a"}}, {{"b"}, kBullet}}, kP_a + Ul(Item("b"))},
      // Lists whose items change kind or are interrupted: every list is
      // closed with its own kind.
      {"kind changes", {{{"a"}, kBullet}, {{"b"}, kNumbered}}, Ul(Item("a")) + Ol(Item("b"))},
      {"kind changes back",
       {{{"a"}, kNumbered}, {{"b"}, kBullet}, {{"c"}, kNumbered}},
       Ol(Item("a")) + Ul(Item("b")) + Ol(Item("c"))},
      {"numbered levels are one kind", {{{"a"}, 1}, {{"b"}, 2}}, Ol(Item("a") + Item("b"))},
      {"blank item inside", {{{"a"}, kBullet}, {{""}, kBullet}, {{"b"}, kBullet}},
       Ul(Item("a")) + kEmpty + Ul(Item("b"))},
      {"blank item first", {{{""}, kBullet}, {{"b"}, kBullet}}, kEmpty + Ul(Item("b"))},
      {"blank item last", {{{"a"}, kBullet}, {{""}, kBullet}}, Ul(Item("a"))},
      {"blank item before a paragraph", {{{"a"}, kBullet}, {{" "}, kBullet}, {{"c"}}},
       Ul(Item("a")) + kEmpty + kP_c},
      {"lists around a paragraph", {{{"a"}, kBullet}, {{"c"}}, {{"b"}, kBullet}},
       Ul(Item("a")) + kP_c + Ul(Item("b"))},
  };
  for (const auto& c : cases) {
    Renderer r;
    EXPECT_EQ(r.Render(Build(c.doc)), c.body) << c.name;
  }
}

// With asBreak set, a blank paragraph between others renders as <br /> instead of an empty <p>.
// Inside a list it still splits the list in two.
TEST(BodyRenderer, BlankParagraphAsLineBreak) {
  Renderer r;
  r.asBreak = true;
  EXPECT_EQ(r.Render(Build({{{"a"}}, {{""}}, {{"c"}}})), kP_a + "    <br />\r\n" + kP_c);
  EXPECT_EQ(r.Render(Build({{{"a"}, kBullet}, {{""}, kBullet}, {{"c"}, kBullet}})),
            Ul(Item("a")) + "    <br />\r\n" + Ul(Item("c")));
}

// Under HTML 4.01 Transitional with "<p" as the paragraph default, a run of spaces alone counts as
// blank and gives an empty <p>. A bold space is kept inside <b>. After SetConvertSpaces, each
// space becomes &nbsp;.
TEST(BodyRenderer, SpacesAreBlankUnlessMarkupSurroundsThem) {
  Renderer r;
  r.vx.SetDocumentType(dtHTML_401_Transitional);
  r.vx.GetTranslator()->SetParagraphDefaults("<p", "");
  TCharacterProperties bold;
  bold.Style.Include(fsBold);
  EXPECT_EQ(r.Render(Build({{{"  "}}, {{"c"}}})), "    <p>\r\n    </p>\r\n" + kP_c);
  EXPECT_EQ(r.Render(Build({{{" "}, 0, bold}, {{"c"}}})), "    <p>\r\n      <b> </b>\r\n    </p>\r\n" + kP_c);
  r.vx.SetConvertSpaces(true);
  EXPECT_EQ(r.Render(Build({{{"  "}}})), "    <p>\r\n      &nbsp;&nbsp;\r\n    </p>\r\n");
}

// Without pretty indents, the closing </p> follows the text directly, while the list after it
// keeps its indented layout.
TEST(BodyRenderer, PrettyIndentsOff) {
  Renderer r;
  r.vx.SetConvertUsingPrettyIndents(false);
  EXPECT_EQ(r.Render(Build({{{"a"}}, {{"b"}, kBullet}})), "    <p>\r\n      a</p>\r\n" + Ul(Item("b")));
}

// "a<b" and " &nbsp;" pass through unescaped, and each paragraph ends with CRLF. Unlike the markup
// road, the trailing blank paragraph stays as an empty line.
TEST(BodyRenderer, PlainTextRoad) {
  Renderer r;
  r.plain = true;
  // Nothing is escaped or dropped; characters outside the code page become "?".
  auto doc = Build({{{"a<b", " &nbsp;"}}, {{"\xE9"}}, {{""}}});
  // Appends two UTF-16 units to the second paragraph's run; the expected output keeps one as a
  // byte and turns the other into "?".
  doc->Paragraph(1)->LastRun()->AppendText(u"\u20AC\u0416");
  EXPECT_EQ(r.Render(doc), "a<b &nbsp;\r\n\xE9\x80?\r\n\r\n");
  int events = 0;
  // In plain-text mode the before-encode event never fires, so the counter must stay at zero.
  r.vx.SetOnBeforeEncode([&](TObject*, ISimpleDomTextNode*) { ++events; });
  r.Render(Build({{{"a"}}}));
  EXPECT_EQ(events, 0);
}

// "a" renders and is encoded once. "b", the last non-blank paragraph, is encoded twice. " "
// reaches the event once but is not rendered, and "" never reaches it.
TEST(BodyRenderer, LastNonBlankParagraphIsEncodedTwice) {
  Renderer r;
  std::map<std::u16string, int> calls;
  r.vx.SetOnBeforeEncode([&](TObject*, ISimpleDomTextNode* node) { ++calls[node->GetText()]; });
  auto doc = Build({{{"a"}}, {{"b"}}, {{" "}}, {{""}}});
  EXPECT_EQ(r.Render(doc), kP_a + "    <p>\r\n      b\r\n    </p>\r\n");
  EXPECT_EQ(calls[u"a"], 1);
  EXPECT_EQ(calls[u"b"], 2);
  EXPECT_EQ(calls[u" "], 1);
  EXPECT_EQ(calls.count(u""), 0u);
  // Rendering changes the document itself: four paragraphs go in and two remain afterwards.
  EXPECT_EQ(doc->GetChildCount(), 2);  // the trailing blank paragraphs are gone
}

// The handler throws on "c", and Execute passes the exception on. GetResult still holds the items
// written before it, a and b, inside a closed <ul>, with nothing of the third item.
TEST(BodyRenderer, FailureKeepsWholeParagraphsAndClosesTheList) {
  Renderer r;
  r.vx.SetOnBeforeEncode([](TObject*, ISimpleDomTextNode* node) {
    if (node->GetText() == u"c") throw Exception("stop at c");
  });
  TVxOutputWriter writer;
  writer.SetConverter(&r.vx);
  writer.SetDocument(Build({{{"a"}, kBullet}, {{"b"}, kBullet}, {{"c"}, kBullet}, {{"d"}}}));
  writer.SetEmptyParagraph(r.vx.GetEmptyParagraph());
  EXPECT_THROW(writer.Execute(), Exception);
  EXPECT_EQ(writer.GetResult(), Ul(Item("a") + Item("b")));
}

TEST(BodyRenderer, LongDocumentsRenderInOnePass) {
  // 20000 list items followed by 20000 blank paragraphs: neighbour lookups
  // and the removal of the trailing paragraphs stay linear.
  std::vector<Para> paragraphs;
  for (int i = 0; i < 20000; ++i) paragraphs.push_back({{"x"}, kBullet});
  for (int i = 0; i < 20000; ++i) paragraphs.push_back({{""}});
  Renderer r;
  const std::string body = r.Render(Build(paragraphs));
  // The expected text is one <ul> holding all 20000 items; the blank paragraphs after it leave
  // nothing behind.
  std::string items;
  for (int i = 0; i < 20000; ++i) items += Item("x");
  EXPECT_EQ(body, Ul(items));
}

// With no document, Execute writes nothing and GetResult is empty. A document set afterwards comes
// back as the same shared pointer from GetDocument.
TEST(BodyRenderer, ResultWithoutEntriesIsEmpty) {
  Renderer r;
  TVxOutputWriter writer;
  writer.SetConverter(&r.vx);
  writer.Execute();  // no document
  EXPECT_EQ(writer.GetResult(), "");
  auto doc = Build({{{"a"}}});
  writer.SetDocument(doc);
  EXPECT_EQ(writer.GetDocument(), doc);
}
