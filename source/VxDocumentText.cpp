#include "VxDocumentText.h"

#include "VxDocumentParagraph.h"

namespace vexolin {

namespace {

// The properties of a new run, shared by all new runs until one is changed.
const std::shared_ptr<TCharacterProperties>& DefaultProperties() {
  static const std::shared_ptr<TCharacterProperties> kDefault = std::make_shared<TCharacterProperties>();
  return kDefault;
}

}  // namespace

TTextNode::TTextNode(TParagraphNode* paragraph) : TSimpleDomNode(paragraph) {
  FData = DefaultProperties();
  FShared = true;
}

void TTextNode::AssignCharacterProperties(const TCharacterProperties& properties) {
  Properties().Assign(properties);
}

void TTextNode::ShareCharacterProperties(std::shared_ptr<TCharacterProperties> properties) {
  FData = std::move(properties);
  FShared = true;
}

TCharacterProperties& TTextNode::Properties() const {
  if (FShared) {
    // Nodes are never const objects; the copy is the node's own from now on.
    auto* self = const_cast<TTextNode*>(this);
    if (FData.use_count() > 1) self->FData = std::make_shared<TCharacterProperties>(ReadProperties());
    self->FShared = false;
  }
  return *static_cast<TCharacterProperties*>(FData.get());
}

void TTextNode::SetData(std::shared_ptr<void> data) {
  FData = std::move(data);
  FShared = false;
}

}  // namespace vexolin
