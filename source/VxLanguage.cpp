/*
 * Maps a language identifier to a two-letter code with one switch; 1028 and 2052 both give "zh",
 * and 1033 and 2057 both give "en".
 */
#include "VxLanguage.h"

namespace vexolin {

std::string LanguageCode(std::int32_t identifier) {
  switch (identifier) {
    case 1025: return "ar";
    case 1028: return "zh";
    case 1031: return "de";
    case 1033: return "en";
    case 1034: return "es";
    case 1036: return "fr";
    case 1040: return "it";
    case 1041: return "ja";
    case 1049: return "ru";
    case 1053: return "sv";
    case 1054: return "th";
    case 2052: return "zh";
    case 2057: return "en";
    default: return std::string();
  }
}

}  // namespace vexolin
