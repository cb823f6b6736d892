#!/usr/bin/env python3
"""Writes platform/display/x11_keysym_table.cpp: the Unicode character of each legacy X keysym
(Latin 2 to 9, Greek, Cyrillic, kana, ...) that keysymdef.h on this machine names with one.
Latin-1 keysyms and the 0x01000000 + code point keysyms need no table."""
import re
import sys

source = sys.argv[1] if len(sys.argv) > 1 else "/usr/include/X11/keysymdef.h"
rows = {}
pattern = re.compile(r"^#define XK_\w+\s+0x([0-9a-fA-F]+)\s+/\*[ (]U\+([0-9A-Fa-f]{4,6})")
for line in open(source, encoding="utf-8"):
    match = pattern.match(line)
    if not match:
        continue
    keysym, code = int(match.group(1), 16), int(match.group(2), 16)
    if keysym < 0x100 or keysym >= 0xFF00 or code > 0xFFFF:
        continue
    rows.setdefault(keysym, code)

out = ["// Written by tools/generate-keysym-table.py from X11/keysymdef.h; do not edit.",
       '#include "platform/display/x11_keysym_table.h"', "", "namespace kwplatform {", "",
       "const KeysymCharacter keysymCharacters[] = {"]
items = sorted(rows.items())
for index in range(0, len(items), 6):
    out.append("    " + " ".join("{0x%04X, 0x%04X}," % item for item in items[index:index + 6]))
out += ["};", "const int keysymCharacterCount = sizeof keysymCharacters / sizeof keysymCharacters[0];", "",
        "}  // namespace kwplatform", ""]
open("platform/display/x11_keysym_table.cpp", "w").write("\n".join(out))
