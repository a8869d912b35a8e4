// TVxFormatter: turns one piece of markup into one output line made of the
// current indentation, the text and a line-break string.
#pragma once

#include <cstdint>
#include <string>

#include "VxInterfaces.h"

namespace vexolin {

class TVxFormatter : public IVxFormatter {
public:
  TVxFormatter() = default;

  void SetIndentLevel(std::int32_t level) override { IndentLevel = level; }
  void SetIndentString(const std::string& value) override { IndentString = value; }
  void SetLineBreak(const std::string& value) override { LineBreak = value; }
  std::int32_t GetIndentLevel() const override { return IndentLevel; }
  std::string GetLineBreak() const override { return LineBreak; }
  std::string GetIndentString() const override { return IndentString; }
  // Current indentation + text + line break; the level stays.
  std::string FormatLine(const std::string& text) override;
  // Raises the level by one, then FormatLine.
  std::string IndentAndFormat(const std::string& text) override;
  // Lowers the level by one, then FormatLine.
  std::string OutdentAndFormat(const std::string& text) override;
  // The indentation unit count times; empty for 0 or less.
  std::string GetIndent(std::int32_t count) const override;
  std::string GetCurrentIndent() const override { return GetIndent(IndentLevel); }

private:
  std::int32_t IndentLevel = 0;
  std::string IndentString = "  ";
  std::string LineBreak = "\r\n";
};

}  // namespace vexolin
