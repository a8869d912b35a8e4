// TVxOutputWriter: the body renderer. Turns a finished document tree into the
// body text of one conversion: markup lines (one entry per paragraph) for the
// chosen document type, or plain text with one line per paragraph.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VxInterfaces.h"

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
  std::string GetResult() const { return FResult; }
  // The same text, moved out of the renderer (which is left empty): the
  // conversion takes the body without copying it.
  std::string TakeResult() { return std::move(FResult); }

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
  // Renders the paragraph's non-empty runs into FContent; true when the
  // markup holds nothing but spaces and control characters (a blank one).
  bool RenderContent(ISimpleDomNode* paragraph);
  void ParagraphStart(const TParagraphProperties& props, std::string& out);
  void ParagraphEnd(bool listItem, std::string& out) const;
  // Appends the end tag of the list that is open (with its CR LF) to out, and
  // closes the list.
  void CloseList(std::string& out);

  std::shared_ptr<ISimpleDomDocument> FDocument;
  std::string FEmptyParagraph;
  bool FEmptyParagraphAsBreak = false;
  bool FConvertToPlainText = false;
  std::string FLineBreak;
  TVxBase* FConverter = nullptr;
  // The entries, each followed by CR LF, in one text: the body of a large
  // document is neither held twice nor joined from pieces.
  std::string FResult;
  // The run markup of the paragraph being rendered; its capacity is reused.
  std::string FContent;
  TListKind FOpenList = TListKind::None;
};

}  // namespace vexolin
