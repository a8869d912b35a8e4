/*
 * Registers each component in its owner's list on construction and removes it on destruction, so
 * the owner's list holds exactly its living children; names are checked against that same list.
 */
#include "VxComponent.h"

#include <algorithm>

#include "VxException.h"
#include "VxStrings.h"

namespace vexolin {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // Destroy owned components, last first; each one unlinks itself.
  while (!components_.empty()) delete components_.back();
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::SetName(const std::string& name) {
  // An empty name skips the check, so any number of unnamed components may share one owner.
  if (owner_ && !name.empty()) {
    for (TComponent* c : owner_->components_)
      if (c != this && SameTextAscii(c->name_, name))
        throw Exception("A component named " + name + " already exists");
  }
  name_ = name;
}

TComponent* TComponent::GetComponent(int index) const {
  // An index outside 0..count-1 raises through ThrowListIndexError before the vector is read.
  if (index < 0 || index >= GetComponentCount()) ThrowListIndexError(index);
  return components_[static_cast<std::size_t>(index)];
}

}  // namespace vexolin
