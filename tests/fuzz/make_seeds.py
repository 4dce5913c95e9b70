#!/usr/bin/env python3
"""Writes the fuzzers' seeds (tests/fuzz/seeds) from a generated pack: a handful of real picture
streams and waves, small enough to keep in the repository. Run again after the art changes:
    python3 tests/fuzz/make_seeds.py build/dev/starbreak.pack data/assets.tsv tests/fuzz/seeds
"""
import pathlib
import struct
import sys
import zlib

# Small pictures of different kinds (smoke, impact, menu entry, glyph strip) and short waves.
PICTURES = [346, 341, 256, 360, 255]
WAVES = [546, 538]


def read_pack(path):
    data = pathlib.Path(path).read_bytes()
    count = struct.unpack_from("<I", data, 8)[0]
    entries = {}
    for i in range(count):
        kind, rid, offset, size = struct.unpack_from("<4sIII", data, 24 + 16 * i)
        entries[(kind.rstrip(b"\0").decode(), rid)] = data[offset:offset + size]
    return entries


def picture_sizes(table):
    sizes = {}
    for line in pathlib.Path(table).read_text().splitlines():
        f = line.split("\t")
        if len(f) >= 4 and f[0] == "PCT":
            sizes[int(f[1])] = int(f[2]) * int(f[3])
    return sizes


def capacity_prefix(capacity):
    # fuzz_decoder: choice & 0x800000 ? choice % 160000 : choice % 12000
    if capacity < 12000:
        choice = capacity
    else:
        choice = 0x800000 + (capacity - 0x800000) % 160000
    return bytes([choice & 0xFF, choice >> 8 & 0xFF, choice >> 16 & 0xFF])


def small_pack(entries):
    # Two resources, built as starbreak-pack build lays them out.
    items = [("PCT", PICTURES[0]), ("WAVE", WAVES[0])]
    offset = 24 + 16 * len(items)
    table, body = b"", b""
    for kind, rid in items:
        data = entries[(kind, rid)]
        table += struct.pack("<4sIII", kind.encode().ljust(4, b"\0"), rid, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    rest = table + body
    return struct.pack("<4sIIIII", b"SBPK", 1, len(items), 24 + len(rest), zlib.crc32(rest), 0) + rest


SCRIPT = """# every action once
wait 100
tap 10 20
down 0 0
move 319 239
up 319 239
key up down
key up up
key button3 down
key button3 up
type Ab 1<space>x<backspace><enter><escape>
screenshot shot-1.a
wait 50 # a comment
quit
"""


def main(pack, table, out):
    entries = read_pack(pack)
    sizes = picture_sizes(table)
    out = pathlib.Path(out)
    for sub in ("decoder", "pack_loader", "wave", "script"):
        (out / sub).mkdir(parents=True, exist_ok=True)
    for rid in PICTURES:
        stream = entries[("PCT", rid)]
        (out / "decoder" / f"pct_{rid}").write_bytes(capacity_prefix(sizes[rid] * 2) + stream)
    for rid in WAVES:
        # First byte: 22050 Hz stereo output, looping, two voices.
        (out / "wave" / f"wav_{rid}").write_bytes(bytes([0x4D]) + entries[("WAVE", rid)])
    (out / "pack_loader" / "small.pack").write_bytes(small_pack(entries))
    (out / "script" / "every_action.txt").write_text(SCRIPT)
    scripts = pathlib.Path(__file__).resolve().parents[1] / "scripts"
    for script in sorted(scripts.glob("*.txt")):
        (out / "script" / script.name).write_text(script.read_text())


if __name__ == "__main__":
    main(*sys.argv[1:4])
