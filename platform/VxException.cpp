/*
 * Raises Exception for a list index outside its bounds, naming the index.
 */
#include "VxException.h"

namespace vexolin {

void ThrowListIndexError(long long index) {
  // For example, index -1 gives "List index out of bounds (-1)".
  throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace vexolin
