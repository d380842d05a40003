#!/usr/bin/python3
"""Draws the pictures of Pellomire's window skin.

Usage: generate.py RECTANGLES OUTDIR [--version VERSION] [--preview FILE.png]

The one drawing code of the window's pictures. The build runs it to draw the
pictures compiled into the program, in Pellomire's own look; pellomire-skin
imports it to draw a medium's own set from an author's choices (`Choices`),
so the two never drift apart. Every picture is drawn at the design's size
and at twice it (NAME@2x), for screens of twice the pixel density: at 2
every coordinate, line and letter is drawn anew at twice the size, not
blown up.

The build's files in OUTDIR, each also as NAME@2x: background.jpg,
help-background.jpg and help-text-background.jpg (JPEG), icon.ico (an icon
file with two sizes), the about picture and the lit buttons as 24-bit BMP.
--version puts the version on Pellomire's own about picture. With
--preview it also writes a contact sheet of the results. Every run
gives the same bytes.

The design is the data in the DESIGN section: colours, fonts, labels, glyphs,
and which control each picture belongs to. Where the controls lie comes from
RECTANGLES, the window's controls in pixels as pellomire-design writes them
from the window's design, so that each painted resting button lies exactly
under its hot picture. Decorations that belong to no control are in pixels
of the design's size.
"""

import colorsys
import io
import math
import os
import sys
from dataclasses import dataclass, field

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# ==================================================================== DESIGN

FONT_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"

# The palette: charcoal greys and one teal-to-cyan accent. BACKGROUND is the
# colour the window paints behind the program list; the list area meets it.
BACKGROUND = (46, 46, 46)
COLOURS = {
    "body_top": (62, 63, 63),         # the window body, a vertical gradient
    "body_bottom": (33, 34, 34),
    "edge": (8, 9, 9),                # the outermost pixel line
    "bevel_light": (96, 99, 99),      # the soft bevel just inside it
    "bevel_dark": (20, 21, 21),
    "accent_line": (0, 128, 128),     # the thin accent line around the frame
    "accent_line_lit": (64, 200, 200),  # ... its top edge, where the light falls
    "recess_shadow": (17, 18, 18),    # upper and left rim of a recessed area
    "recess_light": (82, 85, 85),     # lower and right rim
    "recess_glow": (0, 96, 96),       # faint accent rim outside the lower right
    "column": (40, 41, 41),           # the recessed column behind the buttons
    "separator": (24, 25, 25),        # groove between the small and large buttons
    "separator_light": (64, 66, 66),
    "name": (214, 220, 220),          # the product name in the frame
    "tagline": (118, 124, 124),       # the quiet line of text under it
    "accent": (0, 128, 128),
    "accent_light": (128, 255, 255),
    "help_top": (31, 36, 37),         # the help text background
    "help_bottom": (21, 23, 24),
    "about_top": (52, 53, 53),        # the about picture
    "about_bottom": (30, 31, 31),
    "about_version": (0, 160, 160),
}

# The accent of Pellomire's own look. An author's accent recolours the
# colours of its family: the palette's ACCENTED ones, the lit button and the
# mark keep their place in the family (lighter, darker, paler) around it.
ACCENT = (0, 128, 128)
ACCENTED = ("accent_line", "accent_line_lit", "recess_glow", "accent", "accent_light", "about_version")

# How a button looks at rest and when lit. "face" is a top-to-bottom
# gradient; "ink" draws the label or glyph, "ink_shadow" one pixel below it.
BUTTON_LOOKS = {
    "rest": {
        "face": ((84, 86, 86), (52, 53, 53)),
        "edge": (14, 15, 15),
        "sheen": (128, 131, 131),
        "ink": (206, 212, 212),
        "ink_shadow": (22, 23, 23),
        "glow": None,
    },
    "lit": {
        "face": ((0, 140, 142), (0, 78, 80)),
        "edge": (128, 255, 255),
        "sheen": (160, 255, 255),
        "ink": (255, 255, 255),
        "ink_shadow": (0, 44, 46),
        "glow": (128, 255, 255),
    },
}
LIT_ACCENTED = ("face", "edge", "sheen", "ink_shadow", "glow")

# Button shapes, in pixels inside the button's picture: the face keeps
# "inset" pixels free on every side, where the lit button's glow shows;
# "ink_shadow" says whether the ink has its shadow (too busy on a glyph).
# A label takes the first of its "fits" in which it fits, at the largest
# font size from "size" down to "min_size" whose ink leaves "padding" pixels
# free on either side inside the face: on one line; else on two, broken at a
# space or after a hyphen or slash, the lines "pitch" font sizes apart and
# one pixel free above and below inside the face; else on one line at a
# smaller size, with less room left free.
BUTTON_SHAPES = {
    "label": {"inset": 2, "radius": 6, "font": FONT_BOLD, "ink_shadow": True, "pitch": 1.2,
              "fits": ({"lines": 1, "size": 12, "min_size": 9, "padding": 3},
                       {"lines": 2, "size": 11, "min_size": 8, "padding": 3},
                       {"lines": 1, "size": 8, "min_size": 7, "padding": 1})},
    "glyph": {"inset": 1, "radius": 3, "ink_shadow": False},
}

# How much of the lit button's glow is left on the outermost pixel rings of
# its picture (255 = all), so that the glow fades out before the edge.
GLOW_EDGE_FADE = (40, 130)

# Glyphs of the small buttons, drawn pixel by pixel: "#" ink, "+" half ink.
# All glyphs share one height so they sit on one line.
GLYPHS = {
    "help": [
        ".####.",
        "##..##",
        "...##.",
        "..##..",
        "......",
        "..##..",
    ],
    "minimise": [
        "........",
        "........",
        "........",
        "........",
        "########",
        "########",
    ],
    "close": [
        "##..##",
        ".####.",
        "..##..",
        "..##..",
        ".####.",
        "##..##",
    ],
}

# The two skins and the control that shows each one, stretched to its size:
# the window's own picture and the help screen.
SKINS = {"main": ("MainForm", -1), "help": ("HelpImageM", -1)}

# The buttons: picture name, face (the key of a label or a glyph), the skin
# that carries the resting button, and the index of its hot picture
# MainButtons(i).
BUTTONS = [
    ("button-quit", ("label", "quit"), "main", 0),
    ("button-about", ("label", "about"), "main", 1),
    ("button-run", ("label", "run"), "main", 2),
    ("button-info", ("label", "info"), "main", 3),
    ("button-help", ("glyph", "help"), "main", 4),
    ("button-minimise", ("glyph", "minimise"), "main", 5),
    ("button-close", ("glyph", "close"), "main", 6),
    ("button-help-close", ("label", "help-close"), "help", 7),
]

# The labels of Pellomire's own buttons, by their key in BUTTONS, and the
# button each one is, for an author's message.
LABELS = {"quit": "Quit", "about": "About", "run": "Run", "info": "Info", "help-close": "Close"}
LABELLED = {"quit": "the Quit button", "about": "the About button", "run": "the Run button",
            "info": "the Info button", "help-close": "the help screen's Close button"}

# The pictures of the design by the names of their files, with their format
# in the program: the three backgrounds JPEG, the icon an icon file, the rest
# 24-bit bitmaps.
JPEG_PICTURES = ("background", "help-text-background", "help-background")
ICON = "icon"

# Controls the pictures are drawn around.
LIST_AREA = ("ProgramsCont", 0)     # also InfoText
HELP_TEXT_FRAME = ("HelpImage", 5)  # shows its picture one row taller than the frame
ABOUT_IMAGE = ("AboutImage", -1)    # shows the about picture, of its size, over the skin

FRAME_ACCENT_INSET = 4              # the frames' accent line, pixels in from the edge

# Lines of text. Each has its font and size, the smallest size it may shrink
# to for a long text, its cap top, and where it may lie: from "left" to
# "right" (exclusive), or centred across its picture in "room" pixels.

# The main skin (pixels).
MAIN = {
    # Flat BACKGROUND around the list area, pixels left, top, right, bottom.
    # They put the recess's rim into other 8 x 8 JPEG blocks than the flat
    # ones, so that the JPEG keeps every pixel around the list exactly flat.
    "list_margins": (8, 8, 7, 4),
    "column": (21, 24, 117, 234),   # recess behind the buttons: x0, y0, x1, y1
    "separator_y": 51,              # groove under the small buttons
    # The mark, name and tagline lie where the about picture covers them whole.
    "mark": {"size": 15, "left": 137, "top": 23},
    "title": {"font": FONT_BOLD, "size": 15, "min_size": 12, "left": 157, "right": 376, "cap_top": 25},
    "tagline": {"font": FONT_REGULAR, "size": 11, "min_size": 9, "left": 137, "right": 376, "cap_top": 226},
}

# The help screen (pixels).
HELP = {
    "mark": {"size": 15, "left": 41, "top": 20},
    "title": {"font": FONT_BOLD, "size": 16, "min_size": 12, "left": 61, "right": 359, "cap_top": 22},
    "name": {"font": FONT_REGULAR, "size": 11, "min_size": 9, "left": 41, "right": 283, "cap_top": 197},
}

# The about picture (pixels; everything is centred across it). Its lines
# under the rule take the styles of "lines" in turn.
ABOUT = {
    "accent_inset": 3,
    "mark": {"size": 64, "top": 26},
    "name": {"font": FONT_BOLD, "size": 28, "min_size": 16, "room": 240, "cap_top": 108},
    "rule": {"width": 44, "y": 142},
    "lines": [
        {"font": FONT_REGULAR, "size": 12, "min_size": 9, "room": 240, "cap_top": 155, "colour": "tagline"},
        {"font": FONT_REGULAR, "size": 11, "min_size": 9, "room": 240, "cap_top": 179, "colour": "about_version"},
        {"font": FONT_REGULAR, "size": 11, "min_size": 9, "room": 240, "cap_top": 197, "colour": "tagline"},
    ],
}

# The mark of the icon and of the frames: a disc with a hub and a play
# arrow, in unit coordinates of its square. A logo of the author's takes its
# place.
MARK = {
    "disc_centre": (0.42, 0.42),
    "disc_radius": 0.41,
    "hub_radius": 0.16,
    "hole_radius": 0.075,
    "arrow": [(0.51, 0.47), (0.98, 0.725), (0.51, 0.98)],
    "arrow_rim_grow": 0.15,         # a dark rim, the arrow grown by this much, sets it off
    "disc_colours": ((72, 208, 208), (0, 112, 112)),   # top, bottom
    "hub": (110, 230, 230),
    "arrow_colour": (128, 255, 255),
    "arrow_rim": (0, 56, 56),
}
MARK_ACCENTED = ("hub", "arrow_colour", "arrow_rim")
ICON_SIZES = (16, 32)

# The colours of the window's texts that a medium's skin carries in its file
# COLOURS_FILE, by their names there, in the order they are written: the
# design's colour of each, that an author's accent recolours, and the
# contrast it keeps. A title at rest and the information text are read on
# BACKGROUND, the hot title on BACKGROUND and on its shadow, which lies
# behind it, and it differs from the title at rest; the contrast is WCAG's
# ratio of relative luminances, and a colour short of it is made lighter or
# darker, its hue kept, until it has it.
COLOURS_FILE = "colours.txt"
TEXT_COLOURS = {
    "title": (32, 84, 80),           # the design's title at rest
    "hot-title": (128, 255, 255),    # under the pointer: the lit ink of the accent
    "shadow": (0, 128, 128),         # behind the hot title: the accent itself
    "info-text": (0, 128, 128),      # the information text
}
READABLE_CONTRAST = 4.5              # for text
SHADOW_CONTRAST = 3.0                # the shadow against the hot title's ink, that it sets off
HOT_CONTRAST = 1.5                   # the hot title against the title at rest, so that it lights up

JPEG_OPTIONS = {"quality": 95, "subsampling": 0, "optimize": True}
SUPERSAMPLE = 8                     # smooth curves: draw large, then average

DENSITIES = (1, 2)                  # the design's size and twice it


@dataclass
class Choices:
    """What an author chooses for a medium's own look; the defaults are
    Pellomire's own. `logo` is an RGBA image or None for the disc mark;
    `about` the lines under the name in the about picture, None for the
    tagline (and, for Pellomire itself, "Version " and `version`, when
    given). `about_picture` and `background` are the author's own pictures,
    RGBA images, in place of the about picture and under the frames of both
    skins; None for the design's."""
    name: str = "Pellomire"
    tagline: str = "Start-up menu for software media"
    accent: tuple = ACCENT
    logo: object = None
    labels: dict = field(default_factory=lambda: dict(LABELS))
    help_title: str = "Help"
    about: list = None
    version: str = None
    about_picture: object = None
    background: object = None

    def about_lines(self):
        if self.about is not None:
            return list(self.about)
        own = self.name == Choices.name and self.version
        return [self.tagline] + (["Version " + self.version] if own else [])


# =============================================================== THE PLACES


class Places:
    """The window's controls in pixels, read from the lines "Name Index X Y
    Width Height" that pellomire-design writes, X and Y in the window."""

    def __init__(self, path):
        self.rects = {}
        with open(path, encoding="ascii") as lines:
            for line in lines:
                name, index, *rect = line.split()
                self.rects[(name, int(index))] = tuple(int(v) for v in rect)

    def box(self, control, origin=None):
        """x0, y0, x1, y1 (x1, y1 exclusive) that the control (name, index)
        covers, from the top-left corner of the control origin if given."""
        x, y, width, height = self.rects[control]
        if origin:
            x -= self.rects[origin][0]
            y -= self.rects[origin][1]
        return x, y, x + width, y + height

    def size(self, control):
        return self.rects[control][2:]


# ============================================================== THE LOOK


def recoloured(colour, accent):
    """A colour of the accent's family moved from Pellomire's accent to
    `accent`: the accent's hue, its saturation in proportion, and its
    lightness moved as the accent's is, in proportion to the room left
    towards white (or black), so the accent itself becomes `accent` and
    white stays white."""
    if accent == ACCENT:
        return colour
    h0, l0, s0 = colorsys.rgb_to_hls(*(c / 255 for c in ACCENT))
    h1, l1, s1 = colorsys.rgb_to_hls(*(c / 255 for c in accent))
    h, lightness, s = colorsys.rgb_to_hls(*(c / 255 for c in colour))
    h = (h + h1 - h0) % 1.0
    lightness = lightness + (l1 - l0) * (1 - lightness) / (1 - l0) if l1 >= l0 else lightness * l1 / l0
    s = min(s * s1 / s0, 1.0)
    return tuple(int(round(c * 255)) for c in colorsys.hls_to_rgb(h, lightness, s))


class Look:
    """The choices as drawn at one density: colours after the accent, texts,
    the logo, and the scale `s` that every pixel of the design is drawn at."""

    def __init__(self, choices, scale):
        self.s = scale
        self.choices = choices

        def accented(colour):
            return recoloured(colour, choices.accent) if colour else colour

        self.colours = {k: accented(v) if k in ACCENTED else v for k, v in COLOURS.items()}
        self.buttons = {"rest": BUTTON_LOOKS["rest"],
                        "lit": {k: (tuple(accented(c) for c in v) if k == "face" else accented(v))
                                if k in LIT_ACCENTED else v for k, v in BUTTON_LOOKS["lit"].items()}}
        self.mark = dict(MARK)
        self.mark["disc_colours"] = tuple(accented(c) for c in MARK["disc_colours"])
        for key in MARK_ACCENTED:
            self.mark[key] = accented(MARK[key])

    def line(self, style, text):
        """A line of text in `style` at this density, at the size it fits."""
        size = fitting_size(style, text) or style["min_size"]  # text_problems reports a text that fits at none
        line = dict(style, text=text, size=size * self.s, cap_top=style["cap_top"] * self.s)
        if "left" in style:
            line["left"] = style["left"] * self.s
        return line


def relative_luminance(colour):
    """WCAG's relative luminance of an sRGB colour."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG's contrast ratio of two colours, from 1 to 21."""
    la, lb = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def with_contrast(colour, needs):
    """The colour, or the one nearest it in lightness with its hue and
    saturation, that has at least the contrast of each (ground, ratio) of
    `needs` on its ground; white or black, whichever does better, when none
    has."""
    h, lightness, s = colorsys.rgb_to_hls(*(c / 255 for c in colour))
    steps = 256
    for step in range(steps + 1):
        for moved in (lightness + step / steps, lightness - step / steps):
            if 0 <= moved <= 1:
                candidate = tuple(int(round(c * 255)) for c in colorsys.hls_to_rgb(h, moved, s))
                if all(contrast(candidate, ground) >= ratio for ground, ratio in needs):
                    return candidate
    return max(((255, 255, 255), (0, 0, 0)), key=lambda c: min(contrast(c, g) / r for g, r in needs))


def text_colours(choices):
    """The colours of the window's texts for the choices, by their names in
    COLOURS_FILE: the design's recoloured by the accent, each with the
    contrast it keeps."""
    accented = {name: recoloured(colour, choices.accent) for name, colour in TEXT_COLOURS.items()}
    readable = [(BACKGROUND, READABLE_CONTRAST)]
    title = with_contrast(accented["title"], readable)
    hot = with_contrast(accented["hot-title"], readable + [(title, HOT_CONTRAST)])
    return {
        "title": title,
        "hot-title": hot,
        "shadow": with_contrast(accented["shadow"], [(hot, SHADOW_CONTRAST)]),
        "info-text": with_contrast(accented["info-text"], readable),
    }


def colours_text(colours):
    """The colours as COLOURS_FILE holds them: a comment, then one
    "name = #rrggbb" to a line."""
    lines = ["# The colours of the window's texts, drawn by pellomire-skin to match its pictures:",
             "# one name = #rrggbb to a line; a colour not given keeps the design's."]
    lines += ["%s = #%02x%02x%02x" % ((name,) + colours[name]) for name in TEXT_COLOURS]
    return "\n".join(lines) + "\n"


# ============================================================ DRAWING TOOLS


def font(path, size):
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# 4 x 4 ordered dither, so long dark gradients show no bands.
_BAYER = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))


def gradient(size, top, bottom, dither=False):
    """A vertical gradient from colour top to colour bottom."""
    width, height = size
    img = Image.new("RGB", size)
    span = max(height - 1, 1)
    if not dither:
        draw = ImageDraw.Draw(img)
        for y in range(height):
            draw.line((0, y, width - 1, y), fill=mix(top, bottom, y / span))
        return img
    data = []
    for y in range(height):
        exact = [a + (b - a) * y / span for a, b in zip(top, bottom)]
        for x in range(width):
            threshold = (_BAYER[y % 4][x % 4] + 0.5) / 16
            data.append(tuple(int(c + threshold) for c in exact))
    img.putdata(data)
    return img


def block(draw, x0, y0, x1, y1, s, fill):
    """Fills the design pixels x0..x1, y0..y1 (inclusive) drawn at scale s:
    a line of the design is s pixels thick."""
    draw.rectangle((x0 * s, y0 * s, (x1 + 1) * s - 1, (y1 + 1) * s - 1), fill=fill)


def outline(draw, x0, y0, x1, y1, s, colour):
    """The one-pixel outline of the design pixels x0..x1, y0..y1 at scale s."""
    draw.rectangle((x0 * s, y0 * s, (x1 + 1) * s - 1, (y1 + 1) * s - 1), outline=colour, width=s)


def shape_mask(size, draw_shape):
    """An antialiased mask: draw_shape(draw, scale) draws in white at
    SUPERSAMPLE times the size, which is then averaged down."""
    s = SUPERSAMPLE
    big = Image.new("L", (size[0] * s, size[1] * s), 0)
    draw_shape(ImageDraw.Draw(big), s)
    return big.reduce(s)


def rounded_mask(size, box, radius):
    x0, y0, x1, y1 = box
    return shape_mask(size, lambda d, s: d.rounded_rectangle(
        (x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), radius * s, fill=255))


def paint(img, fill, mask):
    """Paints a colour or an image of img's size through a mask of that size."""
    if isinstance(fill, tuple):
        fill = Image.new("RGB", mask.size, fill)
    img.paste(fill, (0, 0), mask)


def text_mask(size, line, origin):
    """The coverage of a line of text whose capital letters start at
    cap_top; origin gives the pen's left edge and that top, in pixels."""
    face = font(line["font"], line["size"])
    cap = face.getbbox("H")
    mask = Image.new("L", size, 0)
    left, cap_top = origin
    ImageDraw.Draw(mask).text((left, cap_top - cap[1]), line["text"], font=face, fill=255)
    return mask


def text_width(line):
    face = font(line["font"], line["size"])
    box = face.getbbox(line["text"])
    return box[2] - box[0], box[0]


def centred_left(width, line):
    ink, bearing = text_width(line)
    return (width - ink) // 2 - bearing


def room_of(style):
    return style["room"] if "room" in style else style["right"] - style["left"]


def fits(style, text, size):
    """Whether the text's ink at font size `size` keeps inside its room, at
    both densities."""
    return all(text_width({"font": style["font"], "size": size * s, "text": text})[0] <= room_of(style) * s
               for s in DENSITIES)


def fitting_size(style, text):
    """The largest font size from the style's own down to its smallest at
    which the text fits; None when it fits at none."""
    for size in range(style["size"], style["min_size"] - 1, -1):
        if fits(style, text, size):
            return size
    return None


def scale_mask(mask, factor):
    return mask.point(lambda v: v * factor // 255)


def draw_text(img, line, colour):
    """Draws text on img: at line's left, or centred across img without one."""
    left = line.get("left")
    if left is None:
        left = centred_left(img.size[0], line)
    paint(img, colour, text_mask(img.size, line, (left, line["cap_top"])))


def recess(img, box, fill, look, glow=True):
    """A recessed area: box (x0, y0, x1, y1, exclusive, in design pixels)
    filled with fill, with a one-pixel rim just outside it, dark above and
    left, light below and right, and a faint accent line outside the light
    rim."""
    x0, y0, x1, y1 = box
    s, colours = look.s, look.colours
    draw = ImageDraw.Draw(img)
    if isinstance(fill, Image.Image):
        img.paste(fill.crop((0, 0, (x1 - x0) * s, (y1 - y0) * s)), (x0 * s, y0 * s))
    else:
        block(draw, x0, y0, x1 - 1, y1 - 1, s, fill)
    block(draw, x0 - 1, y0 - 1, x1, y0 - 1, s, colours["recess_shadow"])
    block(draw, x0 - 1, y0 - 1, x0 - 1, y1, s, colours["recess_shadow"])
    block(draw, x0, y1, x1, y1, s, colours["recess_light"])
    block(draw, x1, y0, x1, y1, s, colours["recess_light"])
    if glow:
        block(draw, x0 + 1, y1 + 1, x1 + 1, y1 + 1, s, colours["recess_glow"])
        block(draw, x1 + 1, y0 + 1, x1 + 1, y1 + 1, s, colours["recess_glow"])


def bevelled_frame(img, accent_inset, look):
    """The frame of a skin: a dark outer line, a soft bevel inside it and a
    thin accent line, brighter along the top."""
    s, colours = look.s, look.colours
    width, height = img.size[0] // s, img.size[1] // s
    draw = ImageDraw.Draw(img)
    outline(draw, 0, 0, width - 1, height - 1, s, colours["edge"])
    block(draw, 1, 1, width - 2, 1, s, colours["bevel_light"])
    block(draw, 1, 1, 1, height - 2, s, colours["bevel_light"])
    block(draw, 2, height - 2, width - 2, height - 2, s, colours["bevel_dark"])
    block(draw, width - 2, 2, width - 2, height - 2, s, colours["bevel_dark"])
    a = accent_inset
    outline(draw, a, a, width - 1 - a, height - 1 - a, s, colours["accent_line"])
    lit, deep = colours["accent_line_lit"], colours["accent_line"]
    span = width - 1 - 2 * a
    for column in range(a * s, (width - a) * s):
        # brightest at the middle of the top edge, fading to the corners
        x = (column + 0.5) / s - 0.5
        t = abs(2 * (x - a) / span - 1)
        draw.line((column, a * s, column, a * s + s - 1), fill=mix(lit, deep, t * t))


# ================================================================== THE MARK


def disc_mark(size, m):
    """The disc-and-arrow mark in the colours of m, an RGBA square."""
    cx, cy = m["disc_centre"]

    def circle(r):
        return lambda d, s: d.ellipse(((cx - r) * size * s, (cy - r) * size * s,
                                       (cx + r) * size * s - 1, (cy + r) * size * s - 1), fill=255)

    def arrow(grow):
        def draw_arrow(d, s):
            pts = m["arrow"]
            # grow the triangle about its centre for the rim
            gx = sum(p[0] for p in pts) / 3
            gy = sum(p[1] for p in pts) / 3
            k = 1 + grow
            d.polygon([((gx + (x - gx) * k) * size * s, (gy + (y - gy) * k) * size * s)
                       for x, y in pts], fill=255)
        return draw_arrow

    square = (size, size)
    disc = shape_mask(square, circle(m["disc_radius"]))
    hub = shape_mask(square, circle(m["hub_radius"]))
    hole = shape_mask(square, circle(m["hole_radius"]))
    rim = shape_mask(square, arrow(m["arrow_rim_grow"]))
    head = shape_mask(square, arrow(0))

    top, bottom = m["disc_colours"]
    colour = Image.new("RGB", square, (0, 0, 0))
    paint(colour, gradient(square, top, bottom), disc)
    paint(colour, m["hub"], hub)
    paint(colour, m["arrow_rim"], rim)
    paint(colour, m["arrow_colour"], head)
    alpha = Image.new("L", square, 0)
    alpha.paste(255, (0, 0), disc)
    alpha.paste(0, (0, 0), hole)
    alpha.paste(255, (0, 0), rim)
    colour.putalpha(alpha)
    return colour


def logo_mark(size, logo):
    """The author's logo fitted into a square of size pixels, centred."""
    scale = min(size / logo.size[0], size / logo.size[1])
    fitted = logo.resize((max(1, round(logo.size[0] * scale)), max(1, round(logo.size[1] * scale))),
                         Image.LANCZOS)
    square = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    square.paste(fitted, ((size - fitted.size[0]) // 2, (size - fitted.size[1]) // 2))
    return square


def draw_mark(size, look):
    """The mark, an RGBA square of size pixels: the logo, or the disc."""
    logo = look.choices.logo
    return logo_mark(size, logo) if logo is not None else disc_mark(size, look.mark)


def paste_mark(img, size, left, top, look):
    s = look.s
    mark = draw_mark(size * s, look)
    img.paste(mark.convert("RGB"), (left * s, top * s), mark.getchannel("A"))


# =============================================================== THE BUTTONS


def glyph_mask(size, rows, centre, s):
    """The glyph's cells around centre (design pixels), each s x s pixels."""
    mask = Image.new("L", size, 0)
    height, width = len(rows), len(rows[0])
    left = centre[0] - width // 2
    top = centre[1] - height // 2
    for j, row in enumerate(rows):
        for i, cell in enumerate(row):
            if cell in "#+":
                x, y = (left + i) * s, (top + j) * s
                mask.paste(255 if cell == "#" else 128, (x, y, x + s, y + s))
    return mask


def label_styles(width):
    """The styles a label may take on a button `width` pixels wide, in the
    order they are tried."""
    shape = BUTTON_SHAPES["label"]
    return [{"font": shape["font"], "size": fit["size"], "min_size": fit["min_size"], "lines": fit["lines"],
             "room": width - 2 * (shape["inset"] + 1 + fit["padding"])} for fit in shape["fits"]]


def two_lines(label):
    """The ways to put the label on two lines: broken at a space, or after a
    hyphen or a slash."""
    ways = []
    for i, character in enumerate(label):
        if character == " ":
            ways.append([label[:i], label[i + 1:]])
        elif character in "-/" and i + 1 < len(label):
            ways.append([label[:i + 1], label[i + 1:]])
    return [way for way in ways if way[0].strip() and way[1].strip()]


def line_pitch(size):
    """How far apart the caps of a label's two lines lie at font size `size`."""
    return round(size * BUTTON_SHAPES["label"]["pitch"])


def two_lines_fit_height(size, height):
    """Whether two lines at font size `size` leave a pixel free above and
    below inside the face of a button `height` pixels high, at both
    densities: from the first line's caps to the second's lowest ink."""
    inset = BUTTON_SHAPES["label"]["inset"]
    for s in DENSITIES:
        face = font(BUTTON_SHAPES["label"]["font"], size * s)
        ink = face.getbbox("Hgjpqy")[3] - face.getbbox("H")[1]
        if line_pitch(size) * s + ink > (height - 2 * (inset + 2)) * s:
            return False
    return True


def label_layout(label, width, height):
    """How the label lies on a button of `width` x `height` design pixels:
    its lines and their font size, in the first of its styles in which it
    fits, at the largest size; of the ways to break it, the one whose longer
    line is shortest. None when it fits in none."""
    for style in label_styles(width):
        ways = [[label]] if style["lines"] == 1 else two_lines(label)
        for size in range(style["size"], style["min_size"] - 1, -1):
            if style["lines"] == 2 and not two_lines_fit_height(size, height):
                continue
            fitting = [way for way in ways if all(fits(style, line, size) for line in way)]
            if fitting:
                widest = [max(text_width({"font": style["font"], "size": size, "text": line})[0] for line in way)
                          for way in fitting]
                return {"lines": fitting[widest.index(min(widest))], "size": size}
    return None


def face_mask(size, face, look):
    """Coverage of the button's label or glyph; the same for rest and lit,
    so the two never differ in where the ink lies."""
    kind, what = face
    width, height = size
    if kind == "glyph":
        s = look.s
        return glyph_mask(size, GLYPHS[what], (width // s // 2, height // s // 2), s)
    s = look.s
    label = look.choices.labels[what]
    # text_problems reports a label that fits nowhere; it is drawn as it would be on one line
    layout = label_layout(label, width // s, height // s) or {"lines": [label],
                                                                "size": label_styles(width // s)[-1]["min_size"]}
    lines = [{"text": text, "font": BUTTON_SHAPES["label"]["font"], "size": layout["size"] * s}
             for text in layout["lines"]]
    cap = font(lines[0]["font"], lines[0]["size"]).getbbox("H")
    pitch = line_pitch(layout["size"]) * s
    top = (height - (cap[3] - cap[1]) - pitch * (len(lines) - 1)) // 2
    mask = Image.new("L", size, 0)
    for i, line in enumerate(lines):
        mask = ImageChops.lighter(mask, text_mask(size, line, (centred_left(width, line), top + i * pitch)))
    return mask


def fade_to_edge(mask, s):
    """Weakens a mask on the outermost rings of its rectangle, so that a glow
    ends softly at the picture's edge instead of being cut off there."""
    width, height = mask.size
    ramp = Image.new("L", mask.size, 255)
    draw = ImageDraw.Draw(ramp)
    for ring, level in enumerate(GLOW_EDGE_FADE):
        for r in range(ring * s, ring * s + s):
            draw.rectangle((r, r, width - 1 - r, height - 1 - r), outline=level)
    return ImageChops.multiply(mask, ramp)


def render_button(background, face, look_name, look):
    """The button drawn over background (the skin's pixels at its place)."""
    colours = look.buttons[look_name]
    shape = BUTTON_SHAPES[face[0]]
    s = look.s
    img = background.copy()
    size = img.size
    width, height = size[0] // s, size[1] // s
    inset, radius = shape["inset"], shape["radius"]
    body = (inset, inset, width - inset, height - inset)
    outer = rounded_mask(size, tuple(v * s for v in body), radius * s)
    if colours["glow"]:
        halo = outer.filter(ImageFilter.GaussianBlur(max(inset, 1) * s))
        paint(img, colours["glow"], fade_to_edge(scale_mask(halo, 200), s))
    paint(img, colours["edge"], outer)
    inner_box = (body[0] + 1, body[1] + 1, body[2] - 1, body[3] - 1)
    inner = rounded_mask(size, tuple(v * s for v in inner_box), (radius - 1) * s)
    top, bottom = colours["face"]
    paint(img, gradient(size, top, bottom), inner)
    # a sheen line along the top of the face
    sheen = Image.new("L", size, 0)
    block(ImageDraw.Draw(sheen), inner_box[0] + radius - 1, inner_box[1], inner_box[2] - radius, inner_box[1],
          s, 150)
    paint(img, colours["sheen"], sheen)
    ink = face_mask(size, face, look)
    if shape["ink_shadow"]:
        paint(img, colours["ink_shadow"], ink.transform(size, Image.AFFINE, (1, 0, 0, 0, 1, -s)))
    paint(img, colours["ink"], ink)
    return img


def source_row(shown_row, source_height, shown_height):
    """The picture row that a nearest-neighbour stretch to shown_height shows
    at shown_row (pixel centres map onto pixel centres)."""
    return (2 * shown_row + 1) * source_height // (2 * shown_height)


def button_box(places, skin, index):
    """Where the hot picture MainButtons(index) lies on its skin."""
    return places.box(("MainButtons", index), SKINS[skin])


def place_buttons(skins, places, look):
    """Paints every resting button into its skin and returns the lit
    pictures by name. A skin is shown stretched to its control (the help
    screen by one row), so a button goes where the stretch shows it at the
    button's own pixels."""
    s = look.s
    lit = {}
    for name, face, skin, index in BUTTONS:
        x0, y0, x1, y1 = (v * s for v in button_box(places, skin, index))
        top = source_row(y0, skins[skin].size[1], places.size(SKINS[skin])[1] * s)
        box = (x0, top, x1, top + y1 - y0)
        background = skins[skin].crop(box)
        skins[skin].paste(render_button(background, face, "rest", look), box[:2])
        lit[name] = render_button(background, face, "lit", look)
    return lit


# ============================================================ THE PICTURES


def scaled_size(places, control, look, extra_rows=0):
    width, height = places.size(control)
    return width * look.s, (height + extra_rows) * look.s


def skin_size(skin, places, look):
    """A skin at the design's size is the window's size, the help screen's
    too (its control shows it one row taller); at twice it, each is the size
    its control shows it, so that nothing of it is stretched."""
    return scaled_size(places, SKINS["main"] if look.s == 1 else SKINS[skin], look)


def covering(picture, size):
    """The author's picture (RGBA) scaled to cover `size` whole, its
    proportions kept, and cut to it about its centre."""
    width, height = size
    scale = max(width / picture.size[0], height / picture.size[1])
    scaled = picture.resize((max(width, math.ceil(picture.size[0] * scale)),
                             max(height, math.ceil(picture.size[1] * scale))), Image.LANCZOS)
    left, top = (scaled.size[0] - width) // 2, (scaled.size[1] - height) // 2
    return scaled.crop((left, top, left + width, top + height))


def ground(size, top, bottom, picture):
    """A gradient from colour top to colour bottom, with the author's
    picture over it (what of it is transparent shows the gradient)."""
    img = gradient(size, top, bottom, dither=True)
    if picture is not None:
        cover = covering(picture, size)
        img.paste(cover.convert("RGB"), (0, 0), cover.getchannel("A"))
    return img


def skin_body(skin, layout, title, places, look):
    """The frame shared by both skins, with the mark and title of layout,
    on the author's background when there is one."""
    colours = look.colours
    img = ground(skin_size(skin, places, look), colours["body_top"], colours["body_bottom"],
                 look.choices.background)
    bevelled_frame(img, FRAME_ACCENT_INSET, look)
    mark = layout["mark"]
    paste_mark(img, mark["size"], mark["left"], mark["top"], look)
    draw_text(img, look.line(layout["title"], title), colours["name"])
    return img


def main_skin(places, look):
    """The window's skin without its buttons."""
    s, colours = look.s, look.colours
    img = skin_body("main", MAIN, look.choices.name, places, look)
    x0, y0, x1, y1 = MAIN["column"]
    recess(img, (x0, y0, x1, y1), colours["column"], look, glow=False)
    draw = ImageDraw.Draw(img)
    sy = MAIN["separator_y"]
    block(draw, x0 + 6, sy, x1 - 7, sy, s, colours["separator"])
    block(draw, x0 + 6, sy + 1, x1 - 7, sy + 1, s, colours["separator_light"])
    ml, mt, mr, mb = MAIN["list_margins"]
    lx0, ly0, lx1, ly1 = places.box(LIST_AREA, SKINS["main"])
    recess(img, (lx0 - ml, ly0 - mt, lx1 + mr, ly1 + mb), BACKGROUND, look)
    draw_text(img, look.line(MAIN["tagline"], look.choices.tagline), colours["tagline"])
    return img


def help_text_background(places, look):
    """Quiet and dark, for white text; one row taller than its frame."""
    colours = look.colours
    return gradient(scaled_size(places, HELP_TEXT_FRAME, look, extra_rows=1), colours["help_top"],
                    colours["help_bottom"], dither=True)


def help_skin(help_text, places, look):
    """The help screen without its Close button."""
    img = skin_body("help", HELP, look.choices.help_title, places, look)
    recess(img, places.box(HELP_TEXT_FRAME, SKINS["help"]), help_text, look)
    draw_text(img, look.line(HELP["name"], look.choices.name), look.colours["tagline"])
    return img


def about_picture(places, look):
    """The mark, the name, a rule and the lines of text under it; or the
    author's own about picture, whole."""
    a, s, colours = ABOUT, look.s, look.colours
    width, height = places.size(ABOUT_IMAGE)
    own = look.choices.about_picture
    img = ground((width * s, height * s), colours["about_top"], colours["about_bottom"], own)
    if own is not None:
        return img
    bevelled_frame(img, a["accent_inset"], look)
    mark = a["mark"]
    paste_mark(img, mark["size"], (width - mark["size"]) // 2, mark["top"], look)
    draw_text(img, look.line(a["name"], look.choices.name), colours["name"])
    rule = a["rule"]
    left = (width - rule["width"]) // 2
    block(ImageDraw.Draw(img), left, rule["y"], left + rule["width"] - 1, rule["y"], s, colours["accent"])
    for style, text in zip(a["lines"], look.choices.about_lines()):
        draw_text(img, look.line(style, text), colours[style["colour"]])
    return img


def make_pictures(places, look):
    """All pictures at the look's density, by name, as Pillow images (the
    icon as its sizes)."""
    help_text = help_text_background(places, look)
    skins = {"main": main_skin(places, look), "help": help_skin(help_text, places, look)}
    pictures = place_buttons(skins, places, look)
    pictures["background"] = skins["main"]
    pictures["help-text-background"] = help_text
    pictures["help-background"] = skins["help"]
    pictures["about"] = about_picture(places, look)
    pictures[ICON] = [draw_mark(n * look.s, look) for n in ICON_SIZES]
    return pictures


def make_both(places, choices):
    """The pictures at each density, {1: ..., 2: ...}."""
    return {s: make_pictures(places, Look(choices, s)) for s in DENSITIES}


def file_name(name, scale, suffix):
    return name + ("" if scale == 1 else "@%dx" % scale) + suffix


def save_built_in(pictures, scale, outdir):
    """Writes each picture in its format in the program: the backgrounds
    JPEG, the icon an icon file with all its sizes, the others 24-bit BMP."""
    os.makedirs(outdir, exist_ok=True)
    for name, picture in sorted(pictures.items()):
        if name == ICON:
            # Bitmap entries: reading PNG ones would load the PNG library too.
            picture[-1].save(os.path.join(outdir, file_name(name, scale, ".ico")), "ICO", bitmap_format="bmp",
                             sizes=[im.size for im in picture], append_images=picture[:-1])
        elif name in JPEG_PICTURES:
            picture.save(os.path.join(outdir, file_name(name, scale, ".jpg")), "JPEG", **JPEG_OPTIONS)
        else:
            picture.save(os.path.join(outdir, file_name(name, scale, ".bmp")), "BMP")


def medium_files(pictures, scale):
    """Each picture as a medium carries it, {name: {file name: bytes}}: PNG,
    the icon at its first size, the one the window shows."""
    files = {}
    for name, picture in sorted(pictures.items()):
        png = io.BytesIO()
        (picture[0] if name == ICON else picture).save(png, "PNG", optimize=True)
        files[name] = {file_name(name, scale, ".png"): png.getvalue()}
    return files


def missing_glyphs(path, text):
    """The characters of the text, each once, that the font at path has no
    glyph for: they would be drawn as its empty box."""
    face = font(path, 32)

    def drawn(character):
        mask = face.getmask(character)
        return mask.size, bytes(mask)

    box = drawn("\uffff")
    return [c for c in dict.fromkeys(text) if not c.isspace() and drawn(c) == box]


def text_problems(choices, places):
    """Every text of the choices that does not fit its place, or has
    characters its font lacks, in words that name the text and where it goes;
    empty when all fit."""
    problems = []

    def check(style, text, what, holder="its place", fitted=None, where=""):
        """`fitted` says whether the text fits (by default at a size of the
        style); `style` is the smallest it may take."""
        missing = missing_glyphs(style["font"], text)
        if missing:
            problems.append('"%s", %s, has characters that its font (%s) lacks: %s'
                            % (text, what, os.path.basename(style["font"]),
                               ", ".join("%s (U+%04X)" % (c, ord(c)) for c in missing)))
        elif not (fitted() if fitted else fitting_size(style, text) is not None):
            ink = text_width({"font": style["font"], "size": style["min_size"], "text": text})[0]
            problems.append('"%s", %s, does not fit%s: at its smallest size (%d pixels) it is %d pixels wide, '
                            "and %s holds %d" % (text, what, where, style["min_size"], ink, holder, room_of(style)))

    for _, (kind, key), _, index in BUTTONS:
        if kind == "label":
            width, height = places.size(("MainButtons", index))
            text = choices.labels[key]
            check(label_styles(width)[-1], text, "the label of " + LABELLED[key], "the button",
                  fitted=lambda: label_layout(text, width, height) is not None, where=" on one line or two")
    check(MAIN["title"], choices.name, "the name in the window's frame")
    check(MAIN["tagline"], choices.tagline, "the line under the name")
    check(HELP["title"], choices.help_title, "the help screen's title")
    check(HELP["name"], choices.name, "the name on the help screen")
    check(ABOUT["name"], choices.name, "the name in the about picture")
    lines = choices.about_lines()
    if len(lines) > len(ABOUT["lines"]):
        problems.append("the about picture holds %d lines under the name, not %d"
                        % (len(ABOUT["lines"]), len(lines)))
    for i, (style, text) in enumerate(zip(ABOUT["lines"], lines)):
        check(style, text, "line %d of the about picture" % (i + 1))
    return problems


def preview(pictures, places, path):
    """A contact sheet at twice the design's size: the skin at rest, the
    skin with every hot picture shown, the help screen with its text
    background and lit Close, the about picture in its place, and the icon
    on dark and light ground."""
    s = 2
    width, height = (v * s for v in places.size(SKINS["main"]))
    gap = 12 * s

    def at(box):
        return box[0] * s, box[1] * s

    def shown(skin, lit_skin):
        img = pictures[skin].copy()
        for name, _, where, index in BUTTONS:
            if where == lit_skin:
                img.paste(pictures[name], at(button_box(places, where, index)))
        return img

    helped = shown("help-background", "help")
    x0, y0, x1, y1 = places.box(HELP_TEXT_FRAME, SKINS["help"])
    helped.paste(pictures["help-text-background"].crop((0, 0, (x1 - x0) * s, (y1 - y0) * s)), (x0 * s, y0 * s))
    about = pictures["background"].copy()
    about.paste(pictures["about"], at(places.box(ABOUT_IMAGE, SKINS["main"])))
    views = (pictures["background"], shown("background", "main"), helped, about)

    strip = 48 * s
    sheet = Image.new("RGB", (2 * width + gap, 2 * height + gap + strip), (128, 128, 128))
    for i, img in enumerate(views):
        sheet.paste(img, ((i % 2) * (width + gap), (i // 2) * (height + gap)))
    left = 0
    icons = pictures[ICON]
    for ground in (BACKGROUND, (236, 236, 236)):
        sheet.paste(ground, (left, 2 * height + gap, left + 72 * s, 2 * height + gap + strip))
        for icon in icons:
            n = icon.size[0]
            sheet.paste(icon.convert("RGB"), (left + 8 * s, 2 * height + gap + (strip - n) // 2),
                        icon.getchannel("A"))
            left += n + 8 * s
        left += 72 * s - 2 * 8 * s - sum(i.size[0] for i in icons) + gap
    sheet.save(path, "PNG")


USAGE = "usage: generate.py RECTANGLES OUTDIR [--version VERSION] [--preview FILE.png]"


def take_option(args, name):
    """The value of the option NAME in ARGS, both removed from them; None
    when it is not given."""
    if name not in args:
        return None
    i = args.index(name)
    if i + 1 >= len(args):
        sys.exit(USAGE)
    value = args[i + 1]
    del args[i:i + 2]
    return value


def main(argv):
    args = list(argv[1:])
    preview_path = take_option(args, "--preview")
    version = take_option(args, "--version")
    if len(args) != 2:
        sys.exit(USAGE)
    places = Places(args[0])
    both = make_both(places, Choices(version=version))
    for scale, pictures in both.items():
        save_built_in(pictures, scale, args[1])
    if preview_path:
        preview(both[2], places, preview_path)


if __name__ == "__main__":
    main(sys.argv)
