// Writes the content of a rich-text document as RTF: what the demo's rich
// edit saves before the rich-edit road converts it.
//
// The output is plain 7-bit text that the converter's own parser reads back:
// a font table, a colour table (index 0 the automatic colour, then every
// colour the text uses, as \redR\greenG\blueB), character formatting as the
// differences from the run before (\f, \fs in half points, \b, \i, \ul,
// \strike, \cf, \cb, \super, \sub), one \pard paragraph per block with its
// alignment and indents, bullets and numbers as paragraph numbering
// (\pn\pnlvlblt, \pn\pnlvlbody), and every character above 127 as a Unicode
// escape \uN? (N a signed 16-bit number, "?" the fallback that \uc1 skips).
#pragma once

#include <string>

class QTextDocument;

namespace vexolin {

class TRtfWriter {
public:
  // The whole document as RTF; the lines end in CR LF.
  static std::string Write(const QTextDocument& document);
};

}  // namespace vexolin
