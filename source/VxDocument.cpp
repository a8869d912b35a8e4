/*
 * A new document holds one paragraph with one empty run, and text always goes into the last run of
 * the last paragraph.
 */
#include "VxDocument.h"

namespace vexolin {

TSimpleDomDocument::TSimpleDomDocument() : TSimpleDomNode(nullptr) { AddParagraph(); }

void TSimpleDomDocument::AppendText(const std::u16string& text) { LastParagraph()->LastRun()->AppendText(text); }

void TSimpleDomDocument::AppendEncodedText(const std::u16string& text) {
  TParagraphNode* paragraph = LastParagraph();
  // Encoded text gets a run of its own: a fresh run before keeps it apart from earlier text, and
  // the one added after keeps it apart from later text.
  paragraph->AddTextNodeIfNeeded();
  if (text.empty()) return;
  TTextNode* run = paragraph->LastRun();
  run->SetEncoded(true);
  run->AppendText(text);
  paragraph->AddTextNodeIfNeeded();
}

TParagraphNode* TSimpleDomDocument::AddParagraph() {
  return static_cast<TParagraphNode*>(AppendChild(std::make_unique<TParagraphNode>(this)));
}

std::shared_ptr<TSimpleDomDocument> NewDocument() { return std::make_shared<TSimpleDomDocument>(); }

}  // namespace vexolin
