#!/usr/bin/python3
"""Draws the demo medium's volume icon (medium/pellomire.ico, 16 and 32 px):
a disc in the menu's cyan accent with a teal arrow into its hole.

Run it again after a change: ./make-icon.py
"""
from pathlib import Path

from PIL import Image, ImageDraw

ACCENT = (128, 255, 255, 255)
TEAL = (32, 84, 80, 255)
CHARCOAL = (46, 46, 46, 255)


def draw(size: int) -> Image.Image:
    # Drawn four times larger and scaled down, for smooth edges at 16 px.
    big = size * 4
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    edge = big // 16
    pen.ellipse((edge, edge, big - edge, big - edge), fill=ACCENT, outline=CHARCOAL, width=edge)
    hole = big // 7
    centre = big // 2
    pen.ellipse((centre - hole, centre - hole, centre + hole, centre + hole), fill=CHARCOAL)
    # An arrow from the upper left pointing at the hole.
    shaft = big // 9
    tip = (centre - hole // 2, centre - hole // 2)
    start = (big // 5, big // 5)
    pen.line((start, tip), fill=TEAL, width=shaft)
    head = big // 4
    pen.polygon([tip, (tip[0] - head, tip[1] - head // 5), (tip[0] - head // 5, tip[1] - head)], fill=TEAL)
    return image.resize((size, size), Image.LANCZOS)


def main() -> None:
    target = Path(__file__).resolve().parent / "medium" / "pellomire.ico"
    large = draw(32)
    large.save(target, format="ICO", sizes=[(16, 16), (32, 32)], append_images=[draw(16)])
    print(target)


if __name__ == "__main__":
    main()
