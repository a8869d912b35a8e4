// The line formatter of the document head.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxFormatter.h"

using namespace vexolin;

// A new formatter starts at level zero, with a two-space indent unit and a CRLF line break, so an
// empty line still gives the bare break.
TEST(Formatter, NewFormatter) {
  auto f = std::make_shared<TVxFormatter>();
  EXPECT_EQ(f->GetIndentLevel(), 0);
  EXPECT_EQ(f->GetIndentString(), "  ");
  EXPECT_EQ(f->GetLineBreak(), "\r\n");
  EXPECT_EQ(f->FormatLine("x"), "x\r\n");
  EXPECT_EQ(f->FormatLine(""), "\r\n");
}

// Each case gets a fresh formatter at its start level. The expected texts show IndentAndFormat
// changing the level before formatting, so "a" from level 0 gives "  a" at level 1.
// OutdentAndFormat works the same way, so "c" gives "c" at level 0. Negative levels are kept and
// give no indent: from -1, one indent reaches 0 and "b" is still unindented.
TEST(Formatter, Sequences) {
  // Each case: a level to start from, then calls, each with the text it gives
  // and the level after it.
  enum Op { Format, Indent, Outdent };
  struct Call {
    Op op;
    const char* text;
    const char* expected;
    int levelAfter;
  };
  struct Case {
    const char* name;
    int startLevel;
    std::vector<Call> calls;
  };
  const Case cases[] = {
      {"indent, keep, outdent", 0,
       {{Indent, "a", "  a\r\n", 1}, {Format, "b", "  b\r\n", 1}, {Outdent, "c", "c\r\n", 0}}},
      {"below zero", 0,
       {{Outdent, "a", "a\r\n", -1}, {Indent, "b", "b\r\n", 0}, {Indent, "c", "  c\r\n", 1}}},
      {"level three", 3, {{Format, "x", "      x\r\n", 3}, {Format, "", "      \r\n", 3}}},
      {"far below zero", -5, {{Format, "x", "x\r\n", -5}, {Indent, "y", "y\r\n", -4}}},
  };
  for (const auto& c : cases) {
    TVxFormatter f;
    f.SetIndentLevel(c.startLevel);
    for (const auto& call : c.calls) {
      // Chooses FormatLine, IndentAndFormat or OutdentAndFormat from the call's op.
      std::string got = call.op == Format   ? f.FormatLine(call.text)
                        : call.op == Indent ? f.IndentAndFormat(call.text)
                                            : f.OutdentAndFormat(call.text);
      EXPECT_EQ(got, call.expected) << c.name;
      EXPECT_EQ(f.GetIndentLevel(), call.levelAfter) << c.name;
    }
  }
}

// GetIndent repeats the unit count times, so 3 gives six spaces; zero or a negative count gives an
// empty string, as a negative current level does.
TEST(Formatter, GetIndent) {
  TVxFormatter f;
  const std::pair<int, const char*> cases[] = {{0, ""}, {-2, ""}, {1, "  "}, {3, "      "}};
  for (auto [count, expected] : cases) EXPECT_EQ(f.GetIndent(count), expected) << count;
  f.SetIndentLevel(2);
  EXPECT_EQ(f.GetCurrentIndent(), "    ");
  f.SetIndentLevel(-1);
  EXPECT_EQ(f.GetCurrentIndent(), "");
}

// An empty line break leaves lines unterminated, and an empty indent unit gives no indent at any
// level. A tab unit at level 2 gives two tabs.
TEST(Formatter, EmptyLineBreakAndIndentUnits) {
  TVxFormatter f;
  f.SetLineBreak("");
  f.SetIndentLevel(2);
  EXPECT_EQ(f.FormatLine("x"), "    x");
  f.SetIndentString("");
  EXPECT_EQ(f.FormatLine("x"), "x");
  EXPECT_EQ(f.IndentAndFormat("y"), "y");
  f.SetIndentString("\t");
  f.SetIndentLevel(2);
  f.SetLineBreak("\n");
  EXPECT_EQ(f.FormatLine("z"), "\t\tz\n");
  EXPECT_EQ(f.GetIndentString(), "\t");
  EXPECT_EQ(f.GetLineBreak(), "\n");
}

// With an empty line break the three lines join into one string. Indenting once and outdenting
// once leaves the level at zero again.
TEST(Formatter, UsedThroughItsInterface) {
  std::shared_ptr<IVxFormatter> f = std::make_shared<TVxFormatter>();
  f->SetIndentLevel(0);
  f->SetLineBreak("");
  std::string head = f->FormatLine("<head>");
  head += f->IndentAndFormat("<title>t</title>");
  head += f->OutdentAndFormat("</head>");
  EXPECT_EQ(head, "<head>  <title>t</title></head>");
  EXPECT_EQ(f->GetIndentLevel(), 0);
}
