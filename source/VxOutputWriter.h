// TVxOutputWriter: the body renderer. Turns a finished document tree into the
// body text of one conversion: markup lines (one entry per paragraph) for the
// chosen document type, or plain text with one line per paragraph.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VxInterfaces.h"
#include "VxStrings.h"

namespace vexolin {

class TVxBase;

class TVxOutputWriter : public IVxOutputWriter {
public:
  TVxOutputWriter() = default;
  ~TVxOutputWriter() override;
  TVxOutputWriter(const TVxOutputWriter&) = delete;
  TVxOutputWriter& operator=(const TVxOutputWriter&) = delete;

  std::shared_ptr<ISimpleDomDocument> GetDocument() const override { return FDocument; }
  void SetDocument(std::shared_ptr<ISimpleDomDocument> document) override { FDocument = std::move(document); }
  void SetConvertToPlainText(bool value) override { FConvertToPlainText = value; }
  // Renders the document into the output entries. An exception raised while
  // a run is encoded leaves at once; the whole paragraphs before it stay.
  void Execute() override;

  // The component whose translator, options and run encoding are used; not
  // owned.
  void SetConverter(TVxBase* converter) { FConverter = converter; }
  // The component's current translator, read afresh at each use.
  std::shared_ptr<IVxTranslator> GetTranslator() const;
  // The entries, each followed by CR LF.
  std::string GetResult() const { return FLines.GetText(); }

  // Markup of an empty paragraph; also the marker of a blank one.
  void SetEmptyParagraph(const std::string& value) { FEmptyParagraph = value; }
  // Write blank paragraphs as a line break instead of the empty paragraph.
  void SetEmptyParagraphAsBreak(bool value) { FEmptyParagraphAsBreak = value; }
  // The line-break element markup.
  void SetLineBreak(const std::string& value) { FLineBreak = value; }

private:
  enum class TListKind : std::uint8_t { None, Unordered, Ordered };

  void WriteHTML();
  void WritePlainText();
  // The markup of the paragraph's non-empty runs; sets blank when it holds
  // nothing but spaces and control characters.
  std::string RenderContent(ISimpleDomNode* paragraph, bool& blank);
  std::string ParagraphStart(ISimpleDomNode* paragraph);
  std::string ParagraphEnd(bool listItem) const;
  // The end tag of the list that is open (with its CR LF), or the empty text;
  // the list is closed afterwards.
  std::string CloseList();

  std::shared_ptr<ISimpleDomDocument> FDocument;
  std::string FEmptyParagraph;
  bool FEmptyParagraphAsBreak = false;
  bool FConvertToPlainText = false;
  std::string FLineBreak;
  TVxBase* FConverter = nullptr;
  TStringList FLines;
  TListKind FOpenList = TListKind::None;
};

}  // namespace vexolin
