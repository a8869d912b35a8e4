#include "VxDocumentNode.h"

#include <iterator>

#include "VxException.h"

namespace vexolin {

TSimpleDomNode::TSimpleDomNode(TSimpleDomNode* parent) : FParent(parent) {}

TSimpleDomNode::~TSimpleDomNode() {
  // Children are freed first to last, each with everything below it.
  FData.reset();
  for (auto& child : FChildren) child.reset();
}

void TSimpleDomNode::AppendText(const std::u16string& text) { FText += text; }

TSimpleDomNode* TSimpleDomNode::AppendChild(std::unique_ptr<TSimpleDomNode> node) {
  FChildren.push_back(std::move(node));
  return FChildren.back().get();
}

TSimpleDomNode* TSimpleDomNode::GetChild(std::int32_t index) const {
  if (index < 0 || index >= GetChildCount()) ThrowListIndexError(index);
  return FChildren[static_cast<std::size_t>(index)].get();
}

TSimpleDomNode* TSimpleDomNode::GetLastChild() const { return LastChild(); }

std::int32_t TSimpleDomNode::IndexOf(const TSimpleDomNode* node) const {
  for (std::size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i].get() == node) return static_cast<std::int32_t>(i);
  return -1;
}

TSimpleDomNode* TSimpleDomNode::GetPreviousSibling() const {
  std::int32_t p = FParent->IndexOf(this);
  return p <= 0 ? nullptr : FParent->GetChild(p - 1);
}

TSimpleDomNode* TSimpleDomNode::GetNextSibling() const {
  std::int32_t p = FParent->IndexOf(this);
  return (p < 0 || p == FParent->GetChildCount() - 1) ? nullptr : FParent->GetChild(p + 1);
}

void TSimpleDomNode::RemoveChild(TSimpleDomNode* node) {
  // Searched from the back: the renderer drops trailing paragraphs one by
  // one, which would otherwise cost a scan of the whole document each.
  for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it) {
    if (it->get() == node) {
      FChildren.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace vexolin
