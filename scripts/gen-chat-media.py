#!/usr/bin/env python3
"""Draws the chat stories' sample media and writes them next to the content that uses them.

Stories 18 (a chat chapter) and 20 (a match: a replayed chat chapter, then a
live one) of the test server: the two conversation partners' pictures and
faces, a backdrop, the pictures sent in the conversations (a free one, and for
each priced one its locked preview and the picture its unlock gives), a short
sound (WAV) and a stand-in video (an MP4 header only: the client does not
decode video, it only needs a file served as one). Standard library only: the
canvas and the PNG writer are those of gen-stage-pictures.py. Run from
anywhere; the output is committed, run again only to change the media.
"""

import importlib.util
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("stage_pictures", os.path.join(HERE, "gen-stage-pictures.py"))
stage = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(stage)

Canvas, write_png = stage.Canvas, stage.write_png
ROOT, CDN = stage.ROOT, stage.CDN


def face(path, width, height, skin, hair, shirt):
    """A head and shoulders on a soft backdrop: the partner's picture, or its round face at thumb size."""
    c = Canvas(width, height, (0, 0, 0, 255))
    c.vgradient(0, height, [(0.0, (222, 232, 240)), (1.0, (170, 190, 210))])
    cx = width / 2
    c.ellipse(cx, height * 1.02, width * 0.42, height * 0.3, shirt)
    c.ellipse(cx, height * 0.42, width * 0.24, height * 0.24, hair)
    c.ellipse(cx, height * 0.47, width * 0.2, height * 0.22, skin)
    for side in (-1, 1):
        c.disc(cx + side * width * 0.075, height * 0.45, max(1.0, width * 0.022), (40, 40, 50))
    write_png(path, c, opaque=True)


def backdrop(path):
    c = Canvas(45, 80, (0, 0, 0, 255))
    c.vgradient(0, 80, [(0.0, (24, 30, 58)), (0.6, (60, 70, 110)), (1.0, (20, 40, 60))])
    c.disc(32, 14, 4, (240, 236, 210))
    write_png(path, c, opaque=True)


def seascape(path, sky, sea, thing, blocks=1):
    """A small photo sent in the conversation; blocks > 1 draws it in coarse squares, the locked preview."""
    w, h = 96, 72
    c = Canvas(w, h, (0, 0, 0, 255))
    c.vgradient(0, h // 2, [(0.0, sky), (1.0, tuple(min(255, v + 40) for v in sky))])
    c.vgradient(h // 2, h, [(0.0, sea), (1.0, tuple(v // 2 for v in sea))])
    c.ellipse(w * 0.5, h * 0.62, 10, 6, thing)
    c.rect(w * 0.5 - 2, h * 0.5, w * 0.5 + 2, h * 0.6, thing)
    if blocks > 1:
        for by in range(0, h, blocks):
            for bx in range(0, w, blocks):
                i = (by * w + bx) * 4
                color = bytes(c.px[i:i + 4])
                for y in range(by, min(h, by + blocks)):
                    for x in range(bx, min(w, bx + blocks)):
                        j = (y * w + x) * 4
                        c.px[j:j + 4] = color
    write_png(path, c, opaque=True)


def gull_cry(path):
    """Half a second of a falling tone, 8 kHz mono 8-bit."""
    rate, seconds = 8000, 0.5
    frames = bytearray()
    phase = 0.0
    for n in range(int(rate * seconds)):
        t = n / (rate * seconds)
        phase += 2 * math.pi * (1400 - 700 * t) / rate
        envelope = math.sin(math.pi * t)
        frames.append(int(128 + 90 * envelope * math.sin(phase)))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(rate)
        out.writeframes(bytes(frames))
    print(f"{os.path.relpath(path, ROOT)}: {seconds} s, {os.path.getsize(path) // 1024} KiB")


def stand_in_video(path):
    """An ISO media file's type box and an empty media data box: a file that says what it is, with no picture."""
    ftyp = b"isom" + struct.pack(">I", 512) + b"isomiso2mp41"
    data = struct.pack(">I", 8 + len(ftyp)) + b"ftyp" + ftyp + struct.pack(">I", 8) + b"mdat"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    print(f"{os.path.relpath(path, ROOT)}: {len(data)} bytes")


def plain(path, size=8, color=(255, 255, 255, 255)):
    """A flat white picture the screen tints and stretches over a bubble or a panel (no corners to stretch)."""
    write_png(path, Canvas(size, size, color))


def chat_sprites():
    """The chat screen's own pictures in the app package, white for the screen to tint."""
    out = os.path.join(ROOT, "package", "Resources", "chat")
    for name in ("bubble-in", "bubble-out", "bubble-rounded-all"):
        plain(os.path.join(out, name + ".png"))
    dot = Canvas(24, 24)
    dot.disc(12, 12, 10, (255, 255, 255), soft=1.0)
    write_png(os.path.join(out, "dot.png"), dot)
    play = Canvas(64, 64)
    play.polygon([(20, 12), (52, 32), (20, 52)], (255, 255, 255))
    write_png(os.path.join(out, "play.png"), play)
    lock = Canvas(96, 96, (255, 255, 255, 255))
    lock.rect(30, 46, 66, 76, (40, 40, 50))
    for a in range(0, 181, 6):
        x = 48 + 14 * math.cos(math.radians(a))
        y = 46 - 16 * math.sin(math.radians(a))
        lock.disc(x, y, 4, (40, 40, 50), soft=1.0)
    write_png(os.path.join(out, "media-lock.png"), lock)
    mosaic = Canvas(64, 64)
    for i in range(8):
        for j in range(8):
            g = 120 + ((i * 37 + j * 61) % 90)
            mosaic.rect(i * 8, j * 8, i * 8 + 8, j * 8 + 8, (g, g, g + 10))
    write_png(os.path.join(out, "media-pixelized.png"), mosaic)
    plain(os.path.join(ROOT, "package", "Resources", "popup_background.png"))


if __name__ == "__main__":
    chat_sprites()
    night, sea, bottle = (40, 50, 90), (30, 70, 110), (90, 160, 120)
    for name, skin, hair, shirt in (("jonah", (224, 186, 160), (70, 50, 40), (60, 90, 140)),
                                    ("ines", (200, 150, 120), (30, 24, 24), (170, 60, 80))):
        face(os.path.join(CDN, "actors", name, name + ".png"), 60, 80, skin, hair, shirt)
        face(os.path.join(CDN, "actors", name, name + "_thumb.png"), 32, 32, skin, hair, shirt)
    backdrop(os.path.join(CDN, "backgrounds", "phone", "phone.png"))
    seascape(os.path.join(CDN, "chat", "18", "tide.png"), night, sea, bottle)
    seascape(os.path.join(CDN, "chat", "18", "letter.png"), (200, 190, 160), (170, 150, 120), (60, 40, 30))
    seascape(os.path.join(CDN, "chat", "18", "letter_locked.png"), (200, 190, 160), (170, 150, 120), (60, 40, 30), 12)
    stand_in_video(os.path.join(CDN, "chat", "18", "waves.mp4"))
    gull_cry(os.path.join(CDN, "chat", "18", "gull.wav"))
    seascape(os.path.join(CDN, "chat", "20", "postcard.png"), (120, 170, 220), (40, 110, 160), (240, 240, 230))
    seascape(os.path.join(CDN, "chat", "20", "postcard_locked.png"), (120, 170, 220), (40, 110, 160),
             (240, 240, 230), 12)
