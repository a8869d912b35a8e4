#pragma once

#include "VxSimpleDomInterfaces.h"

namespace vexolin {

class TParagraphNode;

// A text run.
//
// Runs of one formatting may share one properties object: the builder hands
// the same object to every run it formats alike, so that a large document
// does not carry a copy per run. Sharing is invisible: whoever asks for the
// object to change it (Properties, GetData) first gets a copy of its own
// while others still share it; ReadProperties reads without copying.
class TTextNode : public TSimpleDomNode, public ISimpleDomTextNode {
public:
  // The run is not yet a child of paragraph; the caller appends it.
  explicit TTextNode(TParagraphNode* paragraph);

  void AssignCharacterProperties(const TCharacterProperties& properties) override;
  // Makes properties the run's properties object, shared with whoever else
  // holds it; properties must not be changed through other references.
  void ShareCharacterProperties(std::shared_ptr<TCharacterProperties> properties);
  bool GetEncoded() const override { return FEncoded; }
  void SetEncoded(bool value) override { FEncoded = value; }
  TCharacterProperties& Properties() const override;
  const TCharacterProperties& ReadProperties() const override {
    return *static_cast<const TCharacterProperties*>(FData.get());
  }
  void* GetData() const override { return &Properties(); }
  void SetData(std::shared_ptr<void> data) override;

private:
  bool FEncoded = false;
  // FData came from ShareCharacterProperties (or is the initial default)
  // and may have other holders.
  bool FShared = false;
};

}  // namespace vexolin
