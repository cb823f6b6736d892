#!/usr/bin/env python3
"""Writes damaged copies of an application's Windows executable for kwrun's refusals:
truncated.exe (its image cut short), outside.exe (the locator's image offset past the end),
x64.exe (marked as a 64-bit program) and dos.exe (a DOS program)."""
import os
import struct
import sys

source, folder = sys.argv[1], sys.argv[2]
os.makedirs(folder, exist_ok=True)
program = open(source, "rb").read()


def write(name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


write("truncated.exe", program[:-3])
# The locator is the only place in the file whose first word is the image offset and whose
# second is the resource block offset or 0xFFFFFFFF; the image starts at that offset with the
# code block's length.
size = len(program)
for at in range(0, size - 8):
    offset, resources = struct.unpack_from("<II", program, at)
    if 0 < offset < size - 16 and resources == 0xFFFFFFFF and program[at - 4:at] != b"PICK":
        code = struct.unpack_from("<I", program, offset)[0]
        if offset + 4 + code < size and at < offset:
            write("outside.exe", program[:at] + struct.pack("<I", size + 100) + program[at + 4:])
            break
header = struct.unpack_from("<I", program, 0x3C)[0]
write("x64.exe", program[:header + 4] + struct.pack("<H", 0x8664) + program[header + 6:])
write("dos.exe", b"MZ" + bytes(62) + b"\xb4\x4c\xcd\x21")
