// The one table that ties each document type to its translator class: the
// component creates its translator through it, and the demo lists the types
// by their display names.
#pragma once

#include <memory>
#include <string>

#include "VxInterfaces.h"
#include "VxTypes.h"

namespace vexolin {

// A new translator of the class that belongs to type. Raises
// "Invalid document type (n)" for a value outside the enumeration.
std::shared_ptr<IVxTranslator> CreateTranslator(TDocumentType type);

// The class-level display name of that class, e.g. "XHTML 1.0 Strict".
// Raises like CreateTranslator.
std::string DocumentTypeName(TDocumentType type);

}  // namespace vexolin
