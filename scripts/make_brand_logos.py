#!/usr/bin/env python3
"""Writes one label logo per publishing label to content/resources/QuillonGames/BrandLogo/.

Each logo is a 256x128 RGBA PNG: a colour of its own with the label's initial in block letters,
made with the standard library only. Run from anywhere; re-running rewrites the same files.
"""
import colorsys
import pathlib
import struct
import zlib

LABELS = ["Ardent", "Bracken", "Cinder", "Dunmore", "Emberly", "Fallow", "Gossamer",
          "Harrowgate", "Larkspur", "Juniper", "Kestrel"]
WIDTH, HEIGHT, CELL = 256, 128, 12

# 5x7 block glyphs of the initials.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "J": ["00111", "00010", "00010", "00010", "10010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
}


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def logo(index, label):
    r, g, b = colorsys.hsv_to_rgb(index / len(LABELS), 0.65, 0.85)
    background = bytes([int(r * 255), int(g * 255), int(b * 255), 255])
    ink = bytes([255, 255, 255, 255])
    glyph = GLYPHS[label[0]]
    left = (WIDTH - 5 * CELL) // 2
    top = (HEIGHT - 7 * CELL) // 2
    rows = []
    for y in range(HEIGHT):
        row = bytearray(b"\x00")  # filter: none
        for x in range(WIDTH):
            gx, gy = (x - left) // CELL, (y - top) // CELL
            inside = 0 <= gx < 5 and 0 <= gy < 7 and x >= left and y >= top
            border = x < 4 or y < 4 or x >= WIDTH - 4 or y >= HEIGHT - 4
            row += ink if border or (inside and glyph[gy][gx] == "1") else background
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    folder = (pathlib.Path(__file__).resolve().parent.parent /
              "content/resources/QuillonGames/BrandLogo")
    folder.mkdir(parents=True, exist_ok=True)
    for index, label in enumerate(LABELS):
        (folder / f"{label.lower()}.png").write_bytes(logo(index, label))


if __name__ == "__main__":
    main()
