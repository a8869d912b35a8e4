#pragma once

#include <memory>

#include "VxDocumentParagraph.h"

namespace vexolin {

// The document: one paragraph with one empty run when new.
class TSimpleDomDocument : public TSimpleDomNode, public ISimpleDomDocument {
public:
  TSimpleDomDocument();

  // Appends text to the last run of the last paragraph.
  void AppendText(const std::u16string& text) override;
  void AppendEncodedText(const std::u16string& text) override;
  TParagraphNode* AddParagraph() override;

  TParagraphNode* LastParagraph() const { return static_cast<TParagraphNode*>(LastChild()); }
  TParagraphNode* Paragraph(std::int32_t index) const { return static_cast<TParagraphNode*>(GetChild(index)); }
  // Appends one UTF-16 unit to the last run of the last paragraph.
  void AppendCharToLastRun(char16_t c) { LastParagraph()->LastRun()->AppendChar(c); }
};

std::shared_ptr<TSimpleDomDocument> NewDocument();

}  // namespace vexolin
