// Root of the class hierarchy: the type of the Sender of every event.
#pragma once

namespace vexolin {

class TObject {
public:
  virtual ~TObject() = default;
};

}  // namespace vexolin
