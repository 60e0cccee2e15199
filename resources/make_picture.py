#!/usr/bin/env python3
"""Draws the window's background: a flat-topped mountain rising out of clouds,
washed out so pale that black and red 8-point text stays readable on it.

Writes background.jpg beside this script (a baseline JPEG through cjpeg).
Every channel is kept between 203 and 232, inside the 196-238 band the
window promises, to leave room for JPEG rounding.
"""
import math
import os
import random
import subprocess

W, H = 300, 225
LO, HI = 203, 232
rng = random.Random(1979)

# Smooth value noise on a coarse grid.
def make_noise(cell):
    gw, gh = W // cell + 2, H // cell + 2
    grid = [[rng.random() for _ in range(gw)] for _ in range(gh)]
    def at(x, y):
        gx, gy = x / cell, y / cell
        ix, iy = int(gx), int(gy)
        fx, fy = gx - ix, gy - iy
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx
        b = grid[iy + 1][ix] * (1 - fx) + grid[iy + 1][ix + 1] * fx
        return a * (1 - fy) + b * fy
    return at

coarse, fine, grain = make_noise(40), make_noise(12), make_noise(4)

def ridge(x):
    """Height of the mountain's outline at column x (0 = top of picture)."""
    top, left, right = 58, 95, 215
    if left <= x <= right:
        return top + 1.5 * (fine(x, 10) - 0.5)
    # steep shoulders falling away to both sides
    d = left - x if x < left else x - right
    return top + d * 1.25 + 0.004 * d * d + 8 * (fine(x, 30) - 0.5)

def cloud_density(x, y):
    band = 1.0 - abs(y - 150) / 55.0
    band = max(0.0, band)
    puff = 0.6 * coarse(x, y) + 0.4 * fine(x, y)
    return max(0.0, min(1.0, band * 1.6 * puff + (y - 150) / 160.0))

def shade(x, y):
    """Lightness from 0 (darkest allowed) to 1 (lightest) and a warmth."""
    sky = 0.85 - 0.25 * (1 - y / H)
    r = ridge(x)
    if y >= r:
        # rock: darker towards its left flank, with vertical streaks
        light = 0.05 + 0.45 * (x / W) + 0.3 * grain(x, y * 0.3)
        light += 0.12 * math.sin((y - r) / 4.0 + 3 * fine(x, y))  # strata
        if y - r < 3:
            light += 0.35  # sunlit rim of the plateau
        value = light
    else:
        value = sky
    c = cloud_density(x, y)
    value = value * (1 - c) + (0.92 + 0.08 * fine(x + 7, y)) * c
    return max(0.0, min(1.0, value))

def to_rgb(v):
    # cream-grey: red and green a little warmer than blue
    base = LO + v * (HI - LO)
    r = base
    g = base - 2
    b = base - 6 + 4 * v
    return tuple(max(LO, min(HI, int(round(c)))) for c in (r, g, b))

here = os.path.dirname(os.path.abspath(__file__))
pixels = bytearray()
for y in range(H):
    for x in range(W):
        pixels.extend(to_rgb(shade(x, y)))
ppm = b"P6 %d %d 255\n" % (W, H) + bytes(pixels)
jpeg = subprocess.run(["cjpeg", "-quality", "95", "-baseline", "-dct", "float"],
                      input=ppm, capture_output=True, check=True).stdout
with open(os.path.join(here, "background.jpg"), "wb") as f:
    f.write(jpeg)
print("background.jpg: %d bytes" % len(jpeg))
