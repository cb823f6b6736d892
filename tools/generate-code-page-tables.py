#!/usr/bin/env python3
"""Writes platform/kernel/code_page_tables.cpp: every code page the layer converts, as the
Unicode code unit of each byte (and of each pair of a double-byte page).

The mappings come from what this machine holds: Python's codecs (built from the vendors'
published mapping tables) and, for the one page Python lacks, the C library's charmap in
/usr/share/i18n/charmaps. Run from the repository root when the tables need regenerating; the
output is committed."""

import codecs
import gzip
import re

UNDEFINED = 0xFFFF

# (page, source, description). A source is a Python codec name or "charmap:NAME".
SINGLE_BYTE_PAGES = [
    (37, "cp037", "IBM EBCDIC US-Canada"),
    (437, "cp437", "OEM United States"),
    (708, "iso8859_6", "Arabic (ASMO 708, the layout of ISO 8859-6)"),
    (737, "cp737", "OEM Greek"),
    (775, "cp775", "OEM Baltic"),
    (850, "cp850", "OEM Multilingual Latin 1"),
    (851, "charmap:IBM851", "OEM Greek (851)"),
    (852, "cp852", "OEM Latin 2"),
    (855, "cp855", "OEM Cyrillic"),
    (857, "cp857", "OEM Turkish"),
    (860, "cp860", "OEM Portuguese"),
    (861, "cp861", "OEM Icelandic"),
    (862, "cp862", "OEM Hebrew"),
    (863, "cp863", "OEM French Canadian"),
    (864, "cp864", "OEM Arabic"),
    (865, "cp865", "OEM Nordic"),
    (866, "cp866", "OEM Russian"),
    (869, "cp869", "OEM Modern Greek"),
    (874, "cp874", "Thai"),
    (1250, "cp1250", "Central European"),
    (1251, "cp1251", "Cyrillic"),
    (1252, "cp1252", "Western European"),
    (1253, "cp1253", "Greek"),
    (1254, "cp1254", "Turkish"),
    (1255, "cp1255", "Hebrew"),
    (1256, "cp1256", "Arabic"),
    (1257, "cp1257", "Baltic"),
    (1258, "cp1258", "Vietnamese"),
    (10000, "mac_roman", "Mac Roman"),
    (10006, "mac_greek", "Mac Greek"),
    (10007, "mac_cyrillic", "Mac Cyrillic"),
    (10079, "mac_iceland", "Mac Icelandic"),
    (10081, "mac_turkish", "Mac Turkish"),
]

# (page, codec, description, lead byte ranges as Windows reports them, single bytes Windows adds).
DOUBLE_BYTE_PAGES = [
    (932, "cp932", "Japanese Shift-JIS", [(0x81, 0x9F), (0xE0, 0xFC)], {}),
    (936, "gbk", "Simplified Chinese GBK", [(0x81, 0xFE)], {0x80: 0x20AC}),
    (949, "cp949", "Korean Unified Hangul Code", [(0x81, 0xFE)], {}),
    (950, "cp950", "Traditional Chinese Big5", [(0x81, 0xFE)], {}),
    (1361, "johab", "Korean Johab", [(0x84, 0xD3), (0xD8, 0xDE), (0xE0, 0xF9)], {}),
]

# Windows pages whose bytes 0x80..0x9F that the vendor table leaves undefined decode to the C1
# control of the same value, as Windows decodes them.
C1_FOR_UNDEFINED = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}


def charmap_units(name):
    """The 256 units of a single-byte charmap of the C library."""
    units = [UNDEFINED] * 256
    with gzip.open("/usr/share/i18n/charmaps/%s.gz" % name, "rt", encoding="latin-1") as charmap:
        for line in charmap:
            match = re.match(r"<U([0-9A-Fa-f]{4})>\s+/x([0-9a-fA-F]{2})\s", line)
            if match:
                units[int(match.group(2), 16)] = int(match.group(1), 16)
    return units


def decoded_unit(data, codec):
    try:
        text = data.decode(codec)
    except UnicodeDecodeError:
        return UNDEFINED
    if len(text) != 1 or ord(text) > 0xFFFE:
        return UNDEFINED
    return ord(text)


def single_byte_units(page, source):
    if source.startswith("charmap:"):
        units = charmap_units(source[len("charmap:"):])
    else:
        codecs.lookup(source)
        units = [decoded_unit(bytes([byte]), source) for byte in range(256)]
    if page in C1_FOR_UNDEFINED:
        units = [byte if unit == UNDEFINED and 0x80 <= byte <= 0x9F else unit for byte, unit in enumerate(units)]
    return units


def rank_932(code):
    """Which of several pairs for one character conversion to 932 writes, as Windows does: JIS X
    0208 first, then the NEC row 13 (lead 0x87), then the IBM extensions (0xFA..0xFC), and never
    the NEC-selected copies of the IBM extensions (0xED, 0xEE)."""
    lead = code >> 8
    if lead == 0x87:
        return 1
    if 0xFA <= lead <= 0xFC:
        return 2
    if lead in (0xED, 0xEE):
        return 3
    return 0


def ranges_of(codes):
    """Ascending codes as ranges of consecutive values [first, last]."""
    ranges = []
    for code in sorted(codes):
        if ranges and ranges[-1][1] + 1 == code:
            ranges[-1][1] = code
        else:
            ranges.append([code, code])
    return ranges


def double_byte_page(page, codec, lead_ranges, added_singles):
    leads = [lead for first, last in lead_ranges for lead in range(first, last + 1)]
    singles = [UNDEFINED if byte in leads else decoded_unit(bytes([byte]), codec) for byte in range(256)]
    for byte, unit in added_singles.items():
        singles[byte] = unit
    cells = {(lead, trail): decoded_unit(bytes([lead, trail]), codec) for lead in leads for trail in range(256)}
    trails = [trail for (lead, trail), unit in cells.items() if unit != UNDEFINED]
    first_trail, last_trail = min(trails), max(trails)
    rows = [[cells[(lead, trail)] for trail in range(first_trail, last_trail + 1)] for lead in leads]

    # Pairs that decode to a character some shorter or preferred code also gives are never written.
    codes_of = {}
    for byte, unit in enumerate(singles):
        if unit != UNDEFINED:
            codes_of.setdefault(unit, []).append(byte)
    for lead, row in zip(leads, rows):
        for trail, unit in zip(range(first_trail, last_trail + 1), row):
            if unit != UNDEFINED:
                codes_of.setdefault(unit, []).append(lead << 8 | trail)
    secondary = []
    for unit, codes in codes_of.items():
        preferred = preferred_code(page, codec, unit, codes)
        secondary.extend(code for code in codes if code > 0xFF and code != preferred)
    return singles, first_trail, last_trail, rows, ranges_of(secondary)


def preferred_code(page, codec, unit, codes):
    """The code conversion to the page writes for a unit several codes decode to: a single byte
    first; for 932 the Windows order of rank_932; otherwise what the codec itself encodes (the
    vendor's table), else the lowest code."""
    if page == 932:
        return min(codes, key=lambda c: (c > 0xFF, rank_932(c), c))
    if any(code <= 0xFF for code in codes):
        return min(codes)
    try:
        encoded = chr(unit).encode(codec)
    except UnicodeEncodeError:
        encoded = b""
    code = encoded[0] << 8 | encoded[1] if len(encoded) == 2 else None
    return code if code in codes else min(codes)


def hex_lines(units, per_line=24):
    text = "".join("%04X" % unit for unit in units)
    step = per_line * 4
    return ['    "%s"' % text[start:start + step] for start in range(0, len(text), step)]


out = [
    "// Generated by tools/generate-code-page-tables.py from Python's codecs and the C library's",
    "// charmaps. Do not edit.",
    '#include "platform/kernel/code_page_tables.h"',
    "",
    "namespace kwplatform {",
    "namespace {",
    "",
    "// Four hexadecimal digits per byte (or pair): its UTF-16 code unit, FFFF where it has none.",
]
entries = []


def emit_singles(page, description, units):
    out.append("")
    out.append("// %d: %s." % (page, description))
    out.append("constexpr char kSingles%d[] =" % page)
    out.extend(hex_lines(units))
    out[-1] += ";"


for page, source, description in SINGLE_BYTE_PAGES:
    emit_singles(page, description, single_byte_units(page, source))
    entries.append("    {%d, kSingles%d, {}, 0, 0, 0, nullptr, nullptr, 0}," % (page, page))

for page, codec, description, lead_ranges, added in DOUBLE_BYTE_PAGES:
    singles, first_trail, last_trail, rows, secondary = double_byte_page(page, codec, lead_ranges, added)
    emit_singles(page, description, singles)
    out.append("// One row per lead byte, trail bytes 0x%02X..0x%02X." % (first_trail, last_trail))
    out.append("constexpr char kPairs%d[] =" % page)
    for row in rows:
        out.extend(hex_lines(row, 32))
    out[-1] += ";"
    secondary_name = "nullptr"
    if secondary:
        secondary_name = "kSecondary%d" % page
        out.append("constexpr CodeRange %s[] = {" % secondary_name)
        for start in range(0, len(secondary), 6):
            out.append("    " + " ".join("{0x%04X, 0x%04X}," % tuple(r) for r in secondary[start:start + 6]))
        out.append("};")
    leads = ", ".join("{0x%02X, 0x%02X}" % r for r in lead_ranges)
    entries.append("    {%d, kSingles%d, {%s}, %d, 0x%02X, 0x%02X, kPairs%d, %s, %d}," %
                   (page, page, leads, len(lead_ranges), first_trail, last_trail, page, secondary_name,
                    len(secondary)))

out.append("")
out.append("}  // namespace")
out.append("")
out.append("const CodePageData kCodePageData[] = {")
out.extend(entries)
out.append("};")
out.append("const int kCodePageDataCount = sizeof kCodePageData / sizeof kCodePageData[0];")
out.append("")
out.append("}  // namespace kwplatform")
with open("platform/kernel/code_page_tables.cpp", "w") as output:
    output.write("\n".join(out) + "\n")
