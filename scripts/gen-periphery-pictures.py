#!/usr/bin/env python3
"""Draws the sample pictures of the screens around the stories and writes them next to the content that uses them.

The community tab's locked panel background and the promo-code screen's
banner, both named by the sign-in reply of the test server. Standard library
only: the canvas and the PNG writer are those of gen-stage-pictures.py. Run
from anywhere; the output is committed, run again only to change the pictures.
"""

import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("stage_pictures", os.path.join(HERE, "gen-stage-pictures.py"))
stage = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(stage)

Canvas, write_png, CDN = stage.Canvas, stage.write_png, stage.CDN


def locked_community(path):
    """A dusk square seen through a padlocked gate: lit windows, a gate's bars and a padlock in the middle."""
    w, h = 540, 960
    c = Canvas(w, h)
    c.vgradient(0, h, [(0.0, (30, 24, 60)), (0.55, (120, 70, 110)), (1.0, (40, 30, 50))])
    for i in range(7):
        x0 = 30 + i * 72
        top = 380 + int(40 * math.sin(i * 1.7))
        c.rect(x0, top, x0 + 60, 760, (50, 40, 70))
        for row in range(4):
            for col in range(2):
                if (i + row + col) % 3:
                    wx, wy = x0 + 10 + col * 26, top + 20 + row * 60
                    c.rect(wx, wy, wx + 14, wy + 24, (250, 210, 120), 0.9)
    for x in range(40, w, 56):
        c.rect(x, 240, x + 10, 900, (20, 16, 24), 0.95)
    c.rect(20, 300, w - 20, 316, (20, 16, 24), 0.95)
    c.rect(20, 820, w - 20, 836, (20, 16, 24), 0.95)
    cx, cy = w // 2, 600
    c.ellipse(cx, cy - 60, 56, 64, (200, 170, 80))
    c.ellipse(cx, cy - 60, 38, 46, (120, 70, 110))
    c.rect(cx - 80, cy - 60, cx + 80, cy + 70, (220, 185, 90))
    c.disc(cx, cy, 14, (60, 40, 30))
    c.rect(cx - 5, cy, cx + 5, cy + 36, (60, 40, 30))
    write_png(path, c, opaque=True)


def promo_banner(path):
    """A gift box with a ribbon over a warm gradient, sparkles around it."""
    w, h = 900, 400
    c = Canvas(w, h)
    c.vgradient(0, h, [(0.0, (250, 120, 140)), (1.0, (250, 190, 110))])
    cx, cy = w // 2, 230
    c.rect(cx - 120, cy - 60, cx + 120, cy + 130, (240, 240, 250))
    c.rect(cx - 140, cy - 100, cx + 140, cy - 50, (255, 255, 255))
    c.rect(cx - 18, cy - 100, cx + 18, cy + 130, (220, 60, 90))
    c.ellipse(cx - 50, cy - 125, 50, 26, (220, 60, 90))
    c.ellipse(cx + 50, cy - 125, 50, 26, (220, 60, 90))
    for i in range(14):
        a = i * 2.4
        x, y = cx + int(330 * math.cos(a)), 200 + int(150 * math.sin(a * 1.3))
        c.glow(x, y, 18, (255, 250, 210), 0.9)
    write_png(path, c, opaque=True)


if __name__ == "__main__":
    locked_community(os.path.join(CDN, "community", "locked.png"))
    promo_banner(os.path.join(CDN, "promo", "banner.png"))
