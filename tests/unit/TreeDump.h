// A readable dump of a document tree for tests: one line per paragraph with
// the paragraph properties that are set, then one indented line per run with
// its text and the character properties that are set.
//
//   P align=2 list level=11
//     "Hello" b size=12 font=Arial,Helvetica,sans-serif color=#ff0000
//     enc "&nbsp;"
//
// Text is quoted; characters outside printable ASCII are written \uXXXX, and
// a quote or backslash is escaped with a backslash. "enc" marks a run whose
// text is finished markup. Compact dumps leave out empty runs that are not
// marked, which the builder leaves behind wherever a run was prepared and no
// text followed.
#pragma once

#include <cstdio>
#include <string>

#include "VxDocument.h"

namespace vexolin::test {

inline std::string DumpText(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out + "\"";
}

inline std::string DumpParagraphProperties(const TParagraphProperties& p) {
  std::string out;
  auto number = [&](const char* name, long long value) {
    if (value != 0) out += std::string(" ") + name + "=" + std::to_string(value);
  };
  number("align", p.Alignment);
  if (p.Direction != 0) out += " rtl";
  if (p.IsListItem) out += " list";
  number("level", p.ListLevelKind);
  number("li", p.LeftIndent);
  number("ri", p.RightIndent);
  number("fi", p.FirstLineIndent);
  return out;
}

inline std::string DumpCharacterProperties(const TCharacterProperties& c) {
  std::string out;
  auto text = [&](const char* name, const std::string& value) {
    if (!value.empty()) out += std::string(" ") + name + "=" + value;
  };
  if (c.IsBold()) out += " b";
  if (c.IsItalic()) out += " i";
  if (c.IsUnderline()) out += " u";
  if (c.IsStrikeOut()) out += " s";
  if (c.VerticalAlign == 1) out += " sub";
  if (c.VerticalAlign == 2) out += " super";
  if (c.Direction != 0) out += " rtl";
  if (c.FontSize != 0) out += " size=" + std::to_string(c.FontSize);
  text("font", c.FontName);
  text("color", c.Color);
  text("bg", c.BackgroundColor);
  text("hl", c.HighlightColor);
  text("lang", c.Language);
  if (c.Charset != 0) out += " charset=" + std::to_string(c.Charset);
  return out;
}

inline std::string DumpTree(const TSimpleDomDocument& document, bool compact = false) {
  std::string out;
  for (int i = 0; i < document.GetChildCount(); ++i) {
    const TParagraphNode* paragraph = document.Paragraph(i);
    out += "P" + DumpParagraphProperties(paragraph->Properties()) + "\n";
    for (int j = 0; j < paragraph->GetChildCount(); ++j) {
      const TTextNode* run = paragraph->Run(j);
      if (compact && run->GetText().empty() && !run->GetEncoded()) continue;
      out += "  ";
      if (run->GetEncoded()) out += "enc ";
      out += DumpText(run->GetText()) + DumpCharacterProperties(run->Properties()) + "\n";
    }
  }
  return out;
}

}  // namespace vexolin::test
