#!/usr/bin/env python3
"""What launcher.exe is made of: its size, its sections, the bytes of code, data and unwind
tables each library and each object brings, and the biggest functions, read from the linker's
map. (The launcher's own code is one object, so its functions tell more than its objects.)
Usage: size_report.py LAUNCHER.EXE LAUNCHER.MAP [TOP]"""
import collections
import os
import re
import subprocess
import sys

KEPT = re.compile(r"\.(text|rdata|data|eh_frame|gcc_except_table|bss|CRT|tls)")


def contributions(map_path):
    """Bytes by object, and bytes of code by function (each function has a section of its own)."""
    by_object = collections.Counter()
    by_function = collections.Counter()
    pending = None
    placed = False  # the sections the linker discarded are listed first: they count for nothing
    for line in open(map_path, errors="replace"):
        if not placed:
            placed = line.startswith("Linker script and memory map")
            continue
        one_line = re.match(r"^ (\.\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if one_line:
            section, size, source = one_line.group(1), int(one_line.group(2), 16), one_line.group(3)
        else:
            name_only = re.match(r"^ (\.\S+)$", line)
            if name_only:
                pending = name_only.group(1)
                continue
            second = re.match(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            if not (second and pending):
                pending = None
                continue
            section, size, source = pending, int(second.group(1), 16), second.group(2)
            pending = None
        if KEPT.match(section) and not section.startswith(".bss"):
            by_object[os.path.basename(source)] += size
            if section.startswith(".text$"):
                by_function[section[len(".text$"):]] += size
    return by_object, by_function


def main():
    exe, map_path = sys.argv[1], sys.argv[2]
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    print(f"{os.path.basename(exe)}: {os.path.getsize(exe):,} bytes")
    headers = subprocess.run(["i686-w64-mingw32-objdump", "-h", exe], capture_output=True, text=True).stdout
    print("sections (bytes in the file):")
    for match in re.finditer(r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)\s", headers, re.M):
        print(f"  {match.group(1):10} {int(match.group(2), 16):9,}")
    by_object, by_function = contributions(map_path)
    by_library = collections.Counter()
    for name, size in by_object.items():
        by_library[re.sub(r"\(.*", "", name)] += size
    print(f"biggest libraries (code, data and unwind tables linked in; {sum(by_object.values()):,} in all):")
    for name, size in by_library.most_common(top):
        print(f"  {size:9,}  {name}")
    print("biggest objects:")
    for name, size in by_object.most_common(top):
        print(f"  {size:9,}  {name}")
    print("biggest functions:")
    biggest = by_function.most_common(top)
    readable = subprocess.run(["c++filt"], input="\n".join(name for name, _ in biggest), capture_output=True,
                              text=True).stdout.split("\n")
    for (name, size), shown in zip(biggest, readable):
        print(f"  {size:9,}  {shown[:110]}")


main()
