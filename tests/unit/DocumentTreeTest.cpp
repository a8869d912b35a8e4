/*
 * Tests the tree of the converter's document: the document owns paragraph nodes and each paragraph
 * owns text runs. Text appended to the document goes into the last run of the last paragraph.
 * Encoded markup gets a run of its own, followed by a fresh plain run. An index outside a child
 * list raises the library's Exception with "List index out of bounds (n)", and ErrorOf reads that
 * message.
 */
#include <gtest/gtest.h>

#include "VxDocument.h"
#include "VxCodePages.h"
#include "VxException.h"

using namespace vexolin;

namespace {

std::u16string U(const char* s) { return AnsiToUtf16(s); }

// The message of the library error that f raises, or "no exception".
template <typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no exception";
}

}  // namespace

// A new document already holds one paragraph with one empty, plain run of default properties, and
// its data pointer is null.
TEST(DocumentTree, NewDocumentHasOneParagraphWithOneEmptyRun) {
  TSimpleDomDocument doc;
  ASSERT_EQ(doc.GetChildCount(), 1);
  TParagraphNode* p = doc.Paragraph(0);
  ASSERT_EQ(p->GetChildCount(), 1);
  TTextNode* run = p->Run(0);
  EXPECT_TRUE(run->GetText().empty());
  EXPECT_FALSE(run->GetEncoded());
  EXPECT_EQ(run->Properties(), TCharacterProperties());
  EXPECT_EQ(p->Properties(), TParagraphProperties());
  EXPECT_EQ(doc.GetData(), nullptr);
}

// Appending twice grows the same run: "ab" then "cd" give one run "abcd", not two.
TEST(DocumentTree, AppendTextGoesToTheLastRun) {
  TSimpleDomDocument doc;
  doc.AppendText(U("ab"));
  doc.AppendText(U("cd"));
  ASSERT_EQ(doc.LastParagraph()->GetChildCount(), 1);
  EXPECT_EQ(doc.LastParagraph()->LastRun()->GetText(), U("abcd"));
}

// An empty last run is reused; a new run is added only once the last run holds text.
TEST(DocumentTree, AddTextNodeIfNeededOnlyAfterText) {
  TSimpleDomDocument doc;
  doc.LastParagraph()->AddTextNodeIfNeeded();
  EXPECT_EQ(doc.LastParagraph()->GetChildCount(), 1);
  doc.AppendText(U("a"));
  doc.LastParagraph()->AddTextNodeIfNeeded();
  EXPECT_EQ(doc.LastParagraph()->GetChildCount(), 2);
  EXPECT_TRUE(doc.LastParagraph()->LastRun()->GetText().empty());
}

TEST(DocumentTree, AppendEncodedText) {
  struct Case {
    const char* before;
    const char* markup;
    std::vector<std::pair<const char*, bool>> runs;
  };
  // In an empty document the markup fills the first run, so "&nbsp;" gives two runs, not three.
  // Empty markup adds only a plain run, and only after text.
  const Case cases[] = {
      {"", "&nbsp;", {{"&nbsp;", true}, {"", false}}},
      {"ab", "&nbsp;", {{"ab", false}, {"&nbsp;", true}, {"", false}}},
      {"", "", {{"", false}}},
      {"ab", "", {{"ab", false}, {"", false}}},
  };
  for (const auto& c : cases) {
    TSimpleDomDocument doc;
    doc.AppendText(U(c.before));
    doc.AppendEncodedText(U(c.markup));
    TParagraphNode* p = doc.LastParagraph();
    ASSERT_EQ(p->GetChildCount(), static_cast<int>(c.runs.size())) << c.before << "|" << c.markup;
    for (int i = 0; i < p->GetChildCount(); ++i) {
      EXPECT_EQ(p->Run(i)->GetText(), U(c.runs[static_cast<std::size_t>(i)].first));
      EXPECT_EQ(p->Run(i)->GetEncoded(), c.runs[static_cast<std::size_t>(i)].second);
    }
    // Plain text after markup lands in the trailing plain run and never inside the encoded one.
    doc.AppendText(U("x"));
    EXPECT_EQ(p->LastRun()->GetText(), U("x"));
    EXPECT_FALSE(p->LastRun()->GetEncoded());
  }
}

// Each paragraph from AddParagraph has one run of its own. IndexOf gives -1 for a node that is not
// a child, here a run of another paragraph.
TEST(DocumentTree, SiblingsAndIndexOf) {
  TSimpleDomDocument doc;
  EXPECT_EQ(doc.Paragraph(0)->GetPreviousSibling(), nullptr);
  EXPECT_EQ(doc.Paragraph(0)->GetNextSibling(), nullptr);
  TParagraphNode* second = doc.AddParagraph();
  TParagraphNode* third = doc.AddParagraph();
  TParagraphNode* first = doc.Paragraph(0);
  EXPECT_EQ(doc.GetLastChild(), third);
  EXPECT_EQ(third->GetChildCount(), 1);
  EXPECT_EQ(first->GetPreviousSibling(), nullptr);
  EXPECT_EQ(third->GetNextSibling(), nullptr);
  EXPECT_EQ(second->GetPreviousSibling(), first);
  EXPECT_EQ(second->GetNextSibling(), third);
  EXPECT_EQ(first->IndexOf(third->Run(0)), -1);
  EXPECT_EQ(doc.IndexOf(second), 1);
}

TEST(DocumentTree, RemoveChildFreesTheParagraph) {
  TSimpleDomDocument doc;
  TParagraphNode* first = doc.Paragraph(0);
  TParagraphNode* last = doc.AddParagraph();
  doc.RemoveChild(last);
  EXPECT_EQ(doc.GetChildCount(), 1);
  EXPECT_EQ(doc.GetLastChild(), first);
}

// The new runs follow the paragraph's existing empty run, so they sit at 1 and 2, and AppendChild
// returns the node it now holds.
TEST(DocumentTree, AppendChildKeepsCallOrderAndReturnsTheNode) {
  TSimpleDomDocument doc;
  TParagraphNode* p = doc.LastParagraph();
  auto a = std::make_unique<TTextNode>(p);
  auto b = std::make_unique<TTextNode>(p);
  TTextNode* ra = a.get();
  TTextNode* rb = b.get();
  EXPECT_EQ(p->AppendChild(std::move(a)), ra);
  EXPECT_EQ(p->AppendChild(std::move(b)), rb);
  EXPECT_EQ(p->GetChild(1), ra);
  EXPECT_EQ(p->GetChild(2), rb);
}

// The message carries the index asked for; a run has no children, so its GetLastChild asks for
// count minus one, -1.
TEST(DocumentTree, OutOfBoundsMessages) {
  TSimpleDomDocument doc;
  EXPECT_EQ(ErrorOf([&] { doc.GetChild(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { doc.GetChild(1); }), "List index out of bounds (1)");
  EXPECT_EQ(ErrorOf([&] { doc.LastParagraph()->Run(0)->GetLastChild(); }), "List index out of bounds (-1)");
}

// A host's encoding handler may empty the tree; adding to it afterwards is a
// list error, never a read past the end of an empty list.
TEST(DocumentTree, AppendingToAnEmptiedTreeIsAListError) {
  const std::string kError = "List index out of bounds (-1)";
  // Both ways of emptying the tree, no runs and no paragraphs, make every append call report the
  // same -1 error.
  for (const bool runsOnly : {false, true}) {
    SCOPED_TRACE(runsOnly ? "every run of the paragraph removed" : "every paragraph removed");
    TSimpleDomDocument doc;
    TParagraphNode* paragraph = doc.LastParagraph();
    if (runsOnly)
      paragraph->RemoveChild(paragraph->LastRun());
    else
      doc.RemoveChild(paragraph);
    EXPECT_EQ(ErrorOf([&] { doc.AppendText(U("x")); }), kError);
    EXPECT_EQ(ErrorOf([&] { doc.AppendEncodedText(U("&nbsp;")); }), kError);
    EXPECT_EQ(ErrorOf([&] { doc.AppendCharToLastRun(u'x'); }), kError);
    if (runsOnly)
      EXPECT_EQ(ErrorOf([&] { paragraph->AddTextNodeIfNeeded(); }), kError);
    else
      EXPECT_EQ(ErrorOf([&] { doc.LastParagraph(); }), kError);
    // A new paragraph takes text again.
    doc.AddParagraph();
    // The paragraph from AddParagraph brings its own run, so appending works again.
    doc.AppendText(U("y"));
    EXPECT_EQ(doc.LastParagraph()->LastRun()->GetText(), U("y"));
  }
}
