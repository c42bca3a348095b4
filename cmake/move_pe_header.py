#!/usr/bin/env python3
"""Move the PE headers of a linked image to file offset 256.

The package format finds the PE signature at offset 256 and keeps its end marker in
bytes 248..255 of the DOS stub. GNU ld always writes e_lfanew = 0x80, so after linking we
move the signature, the COFF header, the optional header and the section table up to 256.
There is normally room: the headers are padded to SizeOfHeaders (FileAlignment). Fails
loudly (exit 1) when the image does not fit that shape.
"""
import struct
import sys

TARGET = 256
MARKER_START = 248


def fail(message):
    sys.stderr.write("move_pe_header: %s\n" % message)
    sys.exit(1)


def main(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if len(data) < 0x40 or data[0:2] != b"MZ":
        fail("%s is not an MZ image" % path)
    lfanew = struct.unpack_from("<I", data, 0x3C)[0]
    if lfanew == TARGET and data[TARGET:TARGET + 4] == b"PE\0\0":
        return  # already in place (a rebuild that did not relink)
    if data[lfanew:lfanew + 4] != b"PE\0\0":
        fail("no PE signature at e_lfanew %d" % lfanew)
    if lfanew > MARKER_START:
        fail("PE header at %d lies beyond the end marker" % lfanew)
    sections, = struct.unpack_from("<H", data, lfanew + 6)
    optional_size, = struct.unpack_from("<H", data, lfanew + 20)
    optional = lfanew + 24
    header_size = 24 + optional_size + 40 * sections
    size_of_headers, = struct.unpack_from("<I", data, optional + 60)
    first_raw = min((struct.unpack_from("<I", data, optional + optional_size + 40 * i + 20)[0]
                     for i in range(sections)
                     if struct.unpack_from("<I", data, optional + optional_size + 40 * i + 16)[0]),
                    default=size_of_headers)
    limit = min(size_of_headers, first_raw)
    if TARGET + header_size > limit:
        fail("headers of %d bytes do not fit between %d and %d" % (header_size, TARGET, limit))
    headers = bytes(data[lfanew:lfanew + header_size])
    # Only zero bytes may follow the original headers up to the new end, or we would overwrite data.
    if any(data[lfanew + header_size:TARGET + header_size]):
        fail("the bytes after the section table are not free")
    data[lfanew:TARGET + header_size] = bytes(TARGET + header_size - lfanew)
    data[TARGET:TARGET + header_size] = headers
    struct.pack_into("<I", data, 0x3C, TARGET)
    # The optional header checksum no longer matches; 0 means "not computed" for executables.
    struct.pack_into("<I", data, TARGET + 24 + 64, 0)
    if data[TARGET:TARGET + 2] != b"PE" or any(data[MARKER_START:TARGET]):
        fail("the moved image is not as expected")
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: move_pe_header.py IMAGE")
    main(sys.argv[1])
