// The generated decoding tables of the single-byte Windows code pages other
// than 1252, Mac Roman (10000) among them (platform/VxCodePageTables.cpp,
// written by scripts/gen_codepages.py). Reach them through SingleByteTable().
#pragma once

namespace vexolin {

extern const char16_t kCp874ToUnicode[256];
extern const char16_t kCp1250ToUnicode[256];
extern const char16_t kCp1251ToUnicode[256];
extern const char16_t kCp1253ToUnicode[256];
extern const char16_t kCp1254ToUnicode[256];
extern const char16_t kCp1255ToUnicode[256];
extern const char16_t kCp1256ToUnicode[256];
extern const char16_t kCp1257ToUnicode[256];
extern const char16_t kCp1258ToUnicode[256];
extern const char16_t kCp10000ToUnicode[256];

}  // namespace vexolin
