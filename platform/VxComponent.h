// TComponent: an object with an owner and a name. An owner destroys the
// components it owns when it is destroyed itself; a component destroyed
// earlier leaves its owner's list on its own.
#pragma once

#include <string>
#include <vector>

#include "VxObject.h"

namespace vexolin {

class TComponent : public TObject {
public:
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* GetOwner() const { return owner_; }
  const std::string& GetName() const { return name_; }
  // Names of components with one owner are unique (ignoring ASCII case);
  // raises Exception for a name another component of the owner has.
  void SetName(const std::string& name);
  int GetComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* GetComponent(int index) const;

  // The class name that hosts see, e.g. "TZRVexolinXHTML".
  virtual std::string ClassName() const { return "TComponent"; }

private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

}  // namespace vexolin
