// The document tree: a document whose children are paragraphs whose children
// are text runs. Nodes are owned by their parent and handed out as plain
// pointers, valid until the parent frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VxException.h"

namespace vexolin {

class TSimpleDomNode;

// What every node offers.
class ISimpleDomNode {
public:
  virtual ~ISimpleDomNode() = default;
  virtual void AppendText(const std::u16string& text) = 0;
  // Adds node after the last child and takes ownership of it.
  virtual TSimpleDomNode* AppendChild(std::unique_ptr<TSimpleDomNode> node) = 0;
  // The properties object (TCharacterProperties of a run, TParagraphProperties
  // of a paragraph; none for the document). It stays the node's.
  virtual void* GetData() const = 0;
  virtual void SetData(std::shared_ptr<void> data) = 0;
  virtual const std::u16string& GetText() const = 0;
  virtual void SetText(std::u16string text) = 0;
  virtual std::int32_t GetChildCount() const = 0;
  // Raises "List index out of bounds (%d)" for an index outside 0..count-1.
  virtual TSimpleDomNode* GetChild(std::int32_t index) const = 0;
  // Raises "List index out of bounds (-1)" when there is no child.
  virtual TSimpleDomNode* GetLastChild() const = 0;
  // Position among the children, -1 when node is not one of them.
  virtual std::int32_t IndexOf(const TSimpleDomNode* node) const = 0;
  virtual TSimpleDomNode* GetPreviousSibling() const = 0;
  virtual TSimpleDomNode* GetNextSibling() const = 0;
  // Takes node out of the children and frees it with everything below it.
  virtual void RemoveChild(TSimpleDomNode* node) = 0;
};

// The node base shared by documents, paragraphs and runs.
class TSimpleDomNode : public virtual ISimpleDomNode {
public:
  explicit TSimpleDomNode(TSimpleDomNode* parent);
  ~TSimpleDomNode() override;
  TSimpleDomNode(const TSimpleDomNode&) = delete;
  TSimpleDomNode& operator=(const TSimpleDomNode&) = delete;

  void AppendText(const std::u16string& text) override;
  TSimpleDomNode* AppendChild(std::unique_ptr<TSimpleDomNode> node) override;
  void* GetData() const override { return FData.get(); }
  void SetData(std::shared_ptr<void> data) override { FData = std::move(data); }
  const std::u16string& GetText() const override { return FText; }
  void SetText(std::u16string text) override { FText = std::move(text); }
  std::int32_t GetChildCount() const override { return static_cast<std::int32_t>(FChildren.size()); }
  TSimpleDomNode* GetChild(std::int32_t index) const override;
  TSimpleDomNode* GetLastChild() const override;
  std::int32_t IndexOf(const TSimpleDomNode* node) const override;
  TSimpleDomNode* GetPreviousSibling() const override;
  TSimpleDomNode* GetNextSibling() const override;
  void RemoveChild(TSimpleDomNode* node) override;

  TSimpleDomNode* GetParent() const { return FParent; }
  // Appends one UTF-16 unit to the text (the parser's per-character path).
  void AppendChar(char16_t c) { FText.push_back(c); }

protected:
  // The last child, or "List index out of bounds (-1)" when there is none
  // (a host may have removed them all). Not virtual: the parser's
  // per-character path goes through it.
  TSimpleDomNode* LastChild() const {
    if (FChildren.empty()) ThrowListIndexError(-1);
    return FChildren.back().get();
  }

  std::shared_ptr<void> FData;
  std::vector<std::unique_ptr<TSimpleDomNode>> FChildren;
  TSimpleDomNode* FParent;
  std::u16string FText;
};

}  // namespace vexolin
