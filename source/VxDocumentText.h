#pragma once

#include "VxSimpleDomInterfaces.h"

namespace vexolin {

class TParagraphNode;

// A text run.
class TTextNode : public TSimpleDomNode, public ISimpleDomTextNode {
public:
  // The run is not yet a child of paragraph; the caller appends it.
  explicit TTextNode(TParagraphNode* paragraph);

  void AssignCharacterProperties(const TCharacterProperties& properties) override;
  bool GetEncoded() const override { return FEncoded; }
  void SetEncoded(bool value) override { FEncoded = value; }
  TCharacterProperties& Properties() const override {
    return *static_cast<TCharacterProperties*>(FData.get());
  }

private:
  bool FEncoded = false;
};

}  // namespace vexolin
