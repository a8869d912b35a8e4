/*
 * Each paragraph owns its own properties object and starts with one empty run; another run is
 * added only once the last run holds text, so empty runs never pile up.
 */
#include "VxDocumentParagraph.h"

#include "VxDocument.h"

namespace vexolin {

TParagraphNode::TParagraphNode(TSimpleDomDocument* document) : TSimpleDomNode(document) {
  FData = std::make_shared<TParagraphProperties>();
  AppendChild(std::make_unique<TTextNode>(this));
}

void TParagraphNode::AddTextNodeIfNeeded() {
  if (!LastRun()->GetText().empty()) AppendChild(std::make_unique<TTextNode>(this));
}

void TParagraphNode::AssignParagraphProperties(const TParagraphProperties& properties) {
  Properties().Assign(properties);
}

}  // namespace vexolin
