// The interfaces of text runs and of the document.
#pragma once

#include "VxDocumentNode.h"
#include "VxTypes.h"

namespace vexolin {

class TParagraphNode;

// A text run: UTF-16 text with one set of character properties.
class ISimpleDomTextNode : public virtual ISimpleDomNode {
public:
  virtual void AssignCharacterProperties(const TCharacterProperties& properties) = 0;
  // True when the text is finished markup that must not be escaped again.
  virtual bool GetEncoded() const = 0;
  virtual void SetEncoded(bool value) = 0;
  // The run's own properties object.
  virtual TCharacterProperties& Properties() const = 0;
  // The run's properties, to read only. Unlike Properties, this never gives
  // the run a copy of its own first (see TTextNode).
  virtual const TCharacterProperties& ReadProperties() const = 0;
};

// The document: its children are paragraphs.
class ISimpleDomDocument : public virtual ISimpleDomNode {
public:
  // (replaces ISimpleDomNode::AppendText) appends text to the last run of the
  // last paragraph.
  // Inserts text as a run of finished markup and starts a fresh run after it.
  virtual void AppendEncodedText(const std::u16string& text) = 0;
  // Appends a new paragraph with one empty run.
  virtual TParagraphNode* AddParagraph() = 0;
};

}  // namespace vexolin
