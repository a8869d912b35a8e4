/*
 * Each line is the current indentation, then the text, then the line break; IndentAndFormat and
 * OutdentAndFormat change the level first, so their own line already uses the new depth.
 */
#include "VxFormatter.h"

namespace vexolin {

std::string TVxFormatter::FormatLine(const std::string& text) { return GetCurrentIndent() + text + LineBreak; }

std::string TVxFormatter::IndentAndFormat(const std::string& text) {
  ++IndentLevel;
  return FormatLine(text);
}

std::string TVxFormatter::OutdentAndFormat(const std::string& text) {
  --IndentLevel;
  return FormatLine(text);
}

std::string TVxFormatter::GetIndent(std::int32_t count) const {
  std::string indent;
  // For example, level 2 with the default two-space unit gives four spaces.
  for (; count > 0; --count) indent += IndentString;
  return indent;
}

}  // namespace vexolin
