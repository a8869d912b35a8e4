#pragma once

#include "VxDocumentText.h"

namespace vexolin {

class TSimpleDomDocument;

// A paragraph: its children are runs, always at least one.
class ISimpleDomParagraphNode : public virtual ISimpleDomNode {
public:
  // Appends a new run unless the last run's text is empty.
  virtual void AddTextNodeIfNeeded() = 0;
  virtual void AssignParagraphProperties(const TParagraphProperties& properties) = 0;
  // The paragraph's own properties object.
  virtual TParagraphProperties& Properties() const = 0;
};

class TParagraphNode : public TSimpleDomNode, public ISimpleDomParagraphNode {
public:
  // Comes with one empty run; the caller appends the paragraph.
  explicit TParagraphNode(TSimpleDomDocument* document);

  void AddTextNodeIfNeeded() override;
  void AssignParagraphProperties(const TParagraphProperties& properties) override;
  TParagraphProperties& Properties() const override {
    return *static_cast<TParagraphProperties*>(FData.get());
  }
  // The last run; a list error when a host has removed every run.
  TTextNode* LastRun() const { return static_cast<TTextNode*>(LastChild()); }
  TTextNode* Run(std::int32_t index) const { return static_cast<TTextNode*>(GetChild(index)); }
};

}  // namespace vexolin
