#include "VxOptions.h"

namespace vexolin {

TVxOptions::TVxOptions(TComponent* owner, const std::string& className) : TComponent(owner) {
  // Named after the class, so the head and the default-font options of one
  // component have different names, as its owner requires.
  SetName(className);
}

// The initial values are the member initializers of the header.
TVxOptionsHead::TVxOptionsHead(TComponent* owner) : TVxOptions(owner, "TVxOptionsHead") {}

TVxOptionsOptimize::TVxOptionsOptimize(TComponent* owner) : TVxOptions(owner, "TVxOptionsOptimize") {}

}  // namespace vexolin
