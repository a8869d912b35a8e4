#!/usr/bin/env python3
"""Writes a large, text-heavy RTF document for the benchmark.

    bench/gen_rtf.py --size 20 out.rtf      (size in MB, 10^6 bytes)

The document looks like what word processors write: a font table (roman,
swiss, modern, symbol fonts) and a colour table, then paragraphs of prose in
which the formatting changes every few words (bold, italic, underline, font,
size, colour, highlight, super/subscript), with accented letters as hex
escapes, a few Unicode escapes, tabs, line breaks, blue underlined link texts,
and every few paragraphs a bulleted or numbered list in the paragraph-numbering
form. The output is deterministic for a given --seed.
"""
import argparse
import random

WORDS = ("the of and to in is was that for on as with by at from this which be or are an it not have had "
         "were but all their has been one more other its can also into than only some these two may first "
         "document paragraph format converter table colour font style section heading figure number value "
         "system output markup reader writer group control word parameter destination picture list item "
         "level bullet text character page line break space width height border margin indent result").split()
ACCENTED = ["caf\\'e9", "na\\'efve", "r\\'e9sum\\'e9", "gar\\'e7on", "\\'fcber", "Stra\\'dfe", "se\\'f1or",
            "co\\'f6perate", "fa\\'e7ade", "pi\\'f1ata"]
FONTS = [(0, "froman", "Times New Roman"), (1, "fswiss", "Arial"), (2, "fmodern", "Courier New"),
         (3, "ftech", "Symbol"), (4, "fswiss", "Tahoma"), (5, "froman", "Georgia")]
COLOURS = [(0, 0, 0), (255, 0, 0), (0, 128, 0), (0, 0, 255), (128, 0, 128), (255, 128, 0), (64, 64, 64)]
BLUE = 4  # index of (0, 0, 255) in the table below (index 0 is the automatic colour)


def header():
    fonts = "".join("{\\f%d\\%s\\fcharset%d %s;}" % (n, fam, 2 if name == "Symbol" else 0, name)
                    for n, fam, name in FONTS)
    colours = ";" + "".join("\\red%d\\green%d\\blue%d;" % c for c in COLOURS)
    return ("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl%s}\r\n{\\colortbl%s}\r\n"
            "{\\*\\generator vexolin bench generator;}\\viewkind4\\uc1\\pard\\plain\\f0\\fs24\r\n" % (fonts, colours))


def run_of_words(rng, count):
    out = []
    for _ in range(count):
        r = rng.random()
        if r < 0.04:
            out.append(rng.choice(ACCENTED))
        elif r < 0.05:
            out.append("\\u8364?")
        elif r < 0.055:
            out.append("\\tab")
        else:
            out.append(rng.choice(WORDS))
    return " ".join(out)


def formatted_span(rng):
    words = run_of_words(rng, rng.randint(2, 6))
    kind = rng.randrange(12)
    if kind == 0:
        return "{\\b %s}" % words
    if kind == 1:
        return "{\\i %s}" % words
    if kind == 2:
        return "\\ul %s\\ulnone " % words
    if kind == 3:
        return "{\\f%d %s}" % (rng.choice((1, 2, 4, 5)), words)
    if kind == 4:
        return "{\\fs%d %s}" % (rng.choice((16, 20, 28, 32)), words)
    if kind == 5:
        return "{\\cf%d %s}" % (rng.randint(1, len(COLOURS)), words)
    if kind == 6:
        return "{\\highlight%d %s}" % (rng.randint(1, len(COLOURS)), words)
    if kind == 7:
        return "{\\b\\i %s}" % words
    if kind == 8:
        return "{\\super %s}\\nosupersub " % rng.choice(WORDS)
    if kind == 9:
        return "{\\ul\\cf%d www.example.org}" % BLUE
    if kind == 10:
        return "{\\strike %s}" % words
    return words


def paragraph(rng):
    parts = []
    for _ in range(rng.randint(6, 16)):
        parts.append(formatted_span(rng))
        parts.append(run_of_words(rng, rng.randint(1, 4)))
    if rng.random() < 0.1:
        parts.append("\\line " + run_of_words(rng, 5))
    align = rng.choice(("", "", "", "\\qj", "\\qc", "\\qr"))
    return "\\pard%s %s\\par\r\n" % (align, " ".join(parts))


def list_block(rng):
    bullet = rng.random() < 0.5
    out = []
    for i in range(rng.randint(3, 8)):
        if bullet:
            pn = "{\\pntext\\f3\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent0{\\pntxtb\\'b7}}"
        else:
            pn = "{\\pntext\\f0 %d.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}" % (i + 1)
        out.append("\\pard%s\\fi-360\\li720 %s\\par\r\n" % (pn, " ".join(formatted_span(rng) for _ in range(3))))
    out.append("\\pard\r\n")
    return "".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--size", type=float, default=20.0, help="approximate size in MB (10^6 bytes)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("output")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    target = int(args.size * 1e6)
    chunks = [header()]
    size = len(chunks[0])
    n = 0
    while size < target:
        chunk = list_block(rng) if n % 12 == 11 else paragraph(rng)
        chunks.append(chunk)
        size += len(chunk)
        n += 1
    chunks.append("}\r\n")
    with open(args.output, "w", encoding="latin-1", newline="") as f:
        f.write("".join(chunks))


if __name__ == "__main__":
    main()
