#!/usr/bin/env python3
"""Writes platform/VxCodePageTables.cpp: the 256-entry decoding tables of the
single-byte Windows code pages 874, 1250-1258 and 10000 (Mac Roman; 1252
lives in VxCodePages.cpp as the ANSI code page of the build).

Each table is what MultiByteToWideChar (flags 0) gives for every byte of that
Windows code page. The base is Python's codec of the page (cp874, cp125x,
mac_roman). The cp codecs follow the published Microsoft mapping files; those
files leave some bytes undefined, while Windows itself maps every byte.
WINDOWS_EXTRA below lists how Windows maps each of them, and the script
refuses to write a table with a byte left over, or with an extra entry for a
byte the codec already maps. Python's mac_roman follows Apple's later
revision of the Mac OS Roman mapping, which Windows did not take over:
WINDOWS_CHANGED lists the bytes where Windows differs, each with the codec's
value, and the script refuses an entry whose codec value does not match.

Usage: scripts/gen_codepages.py [output file]   (default: platform/VxCodePageTables.cpp)
"""

import pathlib
import sys


def same_value(*ranges):
    """Bytes that Windows maps to the C1 control code point of the same value."""
    out = {}
    for r in ranges:
        lo, hi = (r, r) if isinstance(r, int) else r
        for b in range(lo, hi + 1):
            out[b] = b
    return out


def run(first_byte, first_code_point, count):
    return {first_byte + i: first_code_point + i for i in range(count)}


# How Windows decodes the bytes that the published mapping files leave
# undefined. Two kinds occur:
#  - bytes in 0x80..0x9F decode to the C1 control code point of the same value
#    (the same rule Windows-1252 follows for 0x81, 0x8D, 0x8F, 0x90, 0x9D);
#  - a few bytes above 0x9F decode to fixed private-use code points (or, for
#    1255 0xCA, to a Hebrew point that the older mapping file lacked), so that
#    text still round-trips through the code page.
WINDOWS_EXTRA = {
    # Thai: C1 bytes except 0x80 (euro) and 0x85, 0x91-0x97 (punctuation);
    # the four unused bytes before the baht sign and the last four bytes go
    # to U+F8C1..U+F8C8.
    874: {**same_value((0x81, 0x84), (0x86, 0x90), (0x98, 0x9F)),
          **run(0xDB, 0xF8C1, 4), **run(0xFC, 0xF8C5, 4)},
    # Central European.
    1250: same_value(0x81, 0x83, 0x88, 0x90, 0x98),
    # Cyrillic.
    1251: same_value(0x98),
    # Greek: the unused C1 bytes, and three unused letter positions
    # (0xAA, 0xD2 - where final sigma would sit in upper case - and 0xFF).
    1253: {**same_value(0x81, 0x88, 0x8A, (0x8C, 0x90), 0x98, 0x9A, (0x9C, 0x9F)),
           0xAA: 0xF8F9, 0xD2: 0xF8FA, 0xFF: 0xF8FB},
    # Turkish.
    1254: same_value(0x81, (0x8D, 0x90), 0x9D, 0x9E),
    # Hebrew: 0xCA is HEBREW POINT HOLAM HASER FOR VAV; the gap after the
    # Yiddish ligatures and the three unused bytes after the letters go to
    # U+F88D..U+F896.
    1255: {**same_value(0x81, 0x8A, (0x8C, 0x90), 0x9A, (0x9C, 0x9F)),
           0xCA: 0x05BA, **run(0xD9, 0xF88D, 7), 0xFB: 0xF894, 0xFC: 0xF895, 0xFF: 0xF896},
    # Arabic: the mapping file defines every byte.
    1256: {},
    # Baltic: the unused C1 bytes, and 0xA1 and 0xA5 to U+F8FC and U+F8FD.
    1257: {**same_value(0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F),
           0xA1: 0xF8FC, 0xA5: 0xF8FD},
    # Vietnamese. Windows decodes byte by byte: the five combining tone marks
    # (0xCC, 0xD2, 0xDE, 0xEC, 0xF2) are never composed with the letter before.
    1258: same_value(0x81, 0x8A, (0x8D, 0x90), 0x9A, 0x9D, 0x9E),
    # Mac Roman: the codec defines every byte (0xF0, the Apple logo, as
    # U+F8FF, which Windows gives as well).
    10000: {},
}

# Bytes that the codec maps to one character and Windows to another:
# byte: (codec's code point, Windows' code point).
WINDOWS_CHANGED = {
    # Windows keeps the original Mac OS Roman characters at the two
    # positions that Apple revised: the ohm sign (Apple now gives the Greek
    # capital omega) and the currency sign (Apple now gives the euro sign).
    10000: {0xBD: (0x03A9, 0x2126), 0xDB: (0x20AC, 0x00A4)},
}

# Python's codec of a code page, where it is not named cpNNN.
CODEC_NAMES = {10000: "mac_roman"}


def build_table(code_page):
    extra = WINDOWS_EXTRA[code_page]
    changed = WINDOWS_CHANGED.get(code_page, {})
    codec = CODEC_NAMES.get(code_page, "cp%d" % code_page)
    table = []
    for b in range(256):
        try:
            text = bytes([b]).decode(codec)
        except UnicodeDecodeError:
            text = None
        if text is not None:
            if b in extra:
                sys.exit("cp%d: byte 0x%02X is mapped by the codec and listed as extra" % (code_page, b))
            if len(text) != 1:
                sys.exit("cp%d: byte 0x%02X decodes to %d characters" % (code_page, b, len(text)))
            if b in changed:
                codec_value, windows_value = changed[b]
                if ord(text) != codec_value:
                    sys.exit("cp%d: byte 0x%02X decodes to U+%04X in the codec, not U+%04X"
                             % (code_page, b, ord(text), codec_value))
                table.append(windows_value)
                continue
            table.append(ord(text))
        elif b in changed:
            sys.exit("cp%d: byte 0x%02X is undefined in the codec and listed as changed" % (code_page, b))
        elif b in extra:
            table.append(extra[b])
        else:
            sys.exit("cp%d: byte 0x%02X is undefined and has no Windows mapping" % (code_page, b))
    return table


def format_table(code_page, table):
    lines = ["const char16_t kCp%dToUnicode[256] = {" % code_page]
    for row in range(0, 256, 8):
        lines.append("    " + " ".join("0x%04X," % c for c in table[row:row + 8]))
    lines.append("};")
    return "\n".join(lines)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "platform" / "VxCodePageTables.cpp"
    parts = [
        "// Generated by scripts/gen_codepages.py; do not edit by hand.",
        "//",
        "// Decoding tables of the single-byte Windows code pages: entry b is the",
        "// UTF-16 unit that MultiByteToWideChar gives for byte b. Every byte is",
        "// mapped, including those the published mapping files leave undefined.",
        "",
        '#include "VxCodePageTables.h"',
        "",
        "namespace vexolin {",
        "",
    ]
    for code_page in sorted(WINDOWS_EXTRA):
        parts.append(format_table(code_page, build_table(code_page)))
        parts.append("")
    parts.append("}  // namespace vexolin")
    out.write_text("\n".join(parts) + "\n", encoding="ascii")


if __name__ == "__main__":
    main()
