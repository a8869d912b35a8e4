/*
 * Checks the markup that a fuzzed conversion produced and aborts the process on the first broken
 * rule, so that the fuzzer keeps the input. CheckOutput skips empty and plain-text output,
 * requires a complete document to end in "</html>" and then hands the text to CheckTags. CheckTags
 * walks every "<" in order, skips declarations and DOCTYPEs, and matches end tags against a stack
 * of open element names.
 */
#include "FuzzHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace vexolin::fuzz {

namespace {

// Prints at most 120 bytes of the context, so a huge output does not flood the log.
[[noreturn]] void Fail(const char* what, std::string_view context) {
  std::fprintf(stderr, "fuzz check failed: %s near \"%.*s\"\n", what, static_cast<int>(std::min<std::size_t>(context.size(), 120)),
               context.data());
  std::abort();
}

bool IsVoidElement(std::string_view name) {
  // These elements are never pushed on the stack, so "<br>" without "/>" needs no end tag.
  static constexpr std::string_view kVoid[] = {"br", "img", "meta", "link", "hr", "input", "col", "base", "area", "param"};
  for (std::string_view v : kVoid) {
    if (name == v) return true;
  }
  return false;
}

bool IsNameChar(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ':' || ch == '-' ||
         ch == '_' || ch == '.';
}

// Every element opened in the markup is closed in order, and every attribute
// value is quoted and free of "<" and of its own quote: text from the RTF (run
// text, font names, link texts) must not be able to add or break elements.
void CheckTags(std::string_view s) {
  // Views into s; they stay valid only while the output string lives.
  std::vector<std::string_view> open;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    std::string_view at = s.substr(i);
    // Skipped to "?>" without looking inside; the XML declaration carries no elements.
    if (at.starts_with("<?")) {
      std::size_t end = s.find("?>", i);
      if (end == std::string_view::npos) Fail("unterminated declaration", at);
      i = end + 2;
      continue;
    }
    if (at.starts_with("<!")) {
      std::size_t end = s.find('>', i);
      if (end == std::string_view::npos) Fail("unterminated DOCTYPE", at);
      i = end + 1;
      continue;
    }
    bool closing = at.starts_with("</");
    std::size_t p = i + (closing ? 2 : 1);
    std::size_t nameStart = p;
    while (p < s.size() && IsNameChar(s[p])) ++p;
    std::string_view name = s.substr(nameStart, p - nameStart);
    // Text "a < b" fails here: a "<" in text must reach the output escaped.
    if (name.empty()) Fail("\"<\" that starts no element", at);
    // Attributes: name="value" (or name='value'), separated by white space.
    bool selfClosing = false;
    for (;;) {
      while (p < s.size() && (s[p] == ' ' || s[p] == '\r' || s[p] == '\n' || s[p] == '\t')) ++p;
      if (p >= s.size()) Fail("unterminated tag", at);
      if (s[p] == '>') {
        ++p;
        break;
      }
      if (s[p] == '/' && p + 1 < s.size() && s[p + 1] == '>') {
        selfClosing = true;
        p += 2;
        break;
      }
      if (closing) Fail("attribute in an end tag", at);
      std::size_t attrStart = p;
      while (p < s.size() && IsNameChar(s[p])) ++p;
      // For example `<p "x">` fails here: a quote where an attribute name must start.
      if (p == attrStart) Fail("bad character in a tag", s.substr(p));
      if (p < s.size() && s[p] == '=') {
        ++p;
        // The style attribute of a run puts its value on a line of its own.
        while (p < s.size() && (s[p] == ' ' || s[p] == '\r' || s[p] == '\n')) ++p;
        if (p >= s.size() || (s[p] != '"' && s[p] != '\'')) Fail("unquoted attribute value", s.substr(attrStart));
        char quote = s[p++];
        std::size_t end = s.find(quote, p);
        if (end == std::string_view::npos) Fail("unterminated attribute value", s.substr(attrStart));
        // Only "<" is refused inside a value; ">" may stand there.
        if (s.substr(p, end - p).find('<') != std::string_view::npos) Fail("\"<\" in an attribute value", s.substr(attrStart));
        p = end + 1;
        // For example `a="x"b="y"` fails: after the closing quote must come white space, ">" or
        // "/".
        if (p < s.size() && !(s[p] == ' ' || s[p] == '\r' || s[p] == '\n' || s[p] == '\t' || s[p] == '>' || s[p] == '/'))
          Fail("attribute value runs on", s.substr(attrStart));
      }
    }
    if (closing) {
      // For example "<p><b></p>" fails, since the innermost open element is "b", not "p".
      if (open.empty() || open.back() != name) Fail("end tag without its start tag", at);
      open.pop_back();
    } else if (!selfClosing && !IsVoidElement(name)) {
      open.push_back(name);
    }
    i = p;
  }
  if (!open.empty()) Fail("element left open", open.back());
}

}  // namespace

void CheckOutput(const std::string& output, const TZRVexolinXHTML& c) {
  // An empty output has no markup to check.
  if (output.empty()) return;
  if (c.GetConvertToPlainText()) return;
  // The check is exact: a line end after "</html>" fails it.
  if (c.GetAddOuterHTML() && !output.ends_with("</html>")) Fail("complete document without \"</html>\" at its end", output);
  CheckTags(output);
}

}  // namespace vexolin::fuzz
