#include "VxDocumentText.h"

#include "VxDocumentParagraph.h"

namespace vexolin {

TTextNode::TTextNode(TParagraphNode* paragraph) : TSimpleDomNode(paragraph) {
  FData = std::make_shared<TCharacterProperties>();
}

void TTextNode::AssignCharacterProperties(const TCharacterProperties& properties) {
  Properties().Assign(properties);
}

}  // namespace vexolin
