// Windows language identifiers of RTF's "lang" to the two-letter codes of
// HTML lang attributes.
#pragma once

#include <cstdint>
#include <string>

namespace vexolin {

// The two-letter code of a language identifier; the empty text for every
// identifier the converter does not name.
std::string LanguageCode(std::int32_t identifier);

}  // namespace vexolin
