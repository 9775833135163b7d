#!/usr/bin/env python3
"""Draws the match HUD's small icons (survivor status, key, side badges) as anti-aliased
signed-distance shapes and writes them as PNGs: python3 flow_sprites.py <assets/UI folder>."""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def draw(size, layers):
    px = [0] * (size * size * 4)
    for y in range(size):
        for x in range(size):
            r = g = b = a = 0.0
            for sdf, (cr, cg, cb, ca) in layers:
                cover = max(0.0, min(1.0, 0.5 - sdf(x + 0.5, y + 0.5))) * ca
                if cover <= 0:
                    continue
                oa = cover + a * (1 - cover)
                r = (cr * cover + r * a * (1 - cover)) / oa
                g = (cg * cover + g * a * (1 - cover)) / oa
                b = (cb * cover + b * a * (1 - cover)) / oa
                a = oa
            i = (y * size + x) * 4
            px[i:i + 4] = [round(r * 255), round(g * 255), round(b * 255), round(a * 255)]
    return px


def circle(cx, cy, rad):
    return lambda x, y: math.hypot(x - cx, y - cy) - rad


def ring(cx, cy, rad, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - rad) - width / 2


def segment(ax, ay, bx, by, w):
    def f(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - w / 2
    return f


def rgb(hexstr, a=1.0):
    return (int(hexstr[1:3], 16) / 255, int(hexstr[3:5], 16) / 255, int(hexstr[5:7], 16) / 255, a)


WHITE, INK = rgb("#FFFFFF"), rgb("#1B2140")


def main():
    ui = Path(sys.argv[1])
    out = ui / "BaseView" / "Sprites"
    s, c = 72, 36
    # Survivor status: 0 fine, 1 being cured, 3 down (2 is never sent and looks like 0).
    fine = draw(s, [(circle(c, c, 33), INK), (circle(c, c, 28), rgb("#3CC46A")),
                    (circle(c - 9, c - 5, 4), WHITE), (circle(c + 9, c - 5, 4), WHITE),
                    (segment(c - 10, c + 10, c + 10, c + 10, 5), WHITE)])
    png(out / "status_0.png", s, s, fine)
    png(out / "status_2.png", s, s, fine)
    png(out / "status_1.png", s, s, draw(s, [
        (circle(c, c, 33), INK), (circle(c, c, 28), rgb("#3AA0FF")),
        (segment(c, c - 16, c, c + 16, 9), WHITE), (segment(c - 16, c, c + 16, c, 9), WHITE)]))
    png(out / "status_3.png", s, s, draw(s, [
        (circle(c, c, 33), INK), (circle(c, c, 28), rgb("#7A7F99")),
        (segment(c - 13, c - 13, c + 13, c + 13, 8), rgb("#E8454B")),
        (segment(c - 13, c + 13, c + 13, c - 13, 8), rgb("#E8454B"))]))
    # The key of the key bar and the flying key.
    gold = rgb("#FFC93C")
    png(out / "key.png", s, s, draw(s, [
        (ring(22, 36, 12, 8), gold), (segment(32, 36, 62, 36, 8), gold),
        (segment(52, 36, 52, 48, 7), gold), (segment(62, 36, 62, 46, 7), gold)]))
    # Side badges of the matching screen: unknown, survivor, hitman.
    png(out / "side_unknown.png", s, s, draw(s, [
        (circle(c, c, 33), INK), (ring(c, c, 24, 6), rgb("#C9D2FF")), (circle(c, c + 14, 4), rgb("#C9D2FF"))]))
    png(out / "side_survivor.png", s, s, draw(s, [
        (circle(c, c, 33), INK), (circle(c, c, 28), rgb("#3CC46A")),
        (circle(c, c - 8, 9), WHITE), (segment(c, c + 2, c, c + 18, 14), WHITE)]))
    png(out / "side_hitman.png", s, s, draw(s, [
        (circle(c, c, 33), INK), (circle(c, c, 28), rgb("#E8454B")),
        (segment(c - 12, c + 12, c + 12, c - 12, 7), WHITE), (segment(c + 5, c - 12, c + 12, c - 5, 7), WHITE)]))
    # A five-pointed star of the win view.
    def star(x, y):
        ang = math.atan2(y - 48, x - 48)
        k = (math.cos(5 * (ang + math.pi / 2)) + 1) / 2
        return math.hypot(x - 48, y - 48) - (20 + 24 * k ** 2)
    png(out / "star.png", 96, 96, draw(96, [(star, gold)]))
    print("flow sprites written under", out)


if __name__ == "__main__":
    main()
