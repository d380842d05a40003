#!/usr/bin/python3
"""Draws the pictures of Pellomire's window skin, P1 to P13.

Usage: generate.py RECTANGLES OUTDIR [--preview FILE.png]

Writes P1.jpg, P2.ico, P3.jpg, P4.bmp, P5.jpg and P6.bmp to P13.bmp into
OUTDIR; with --preview it also writes a contact sheet of the results.
Every run gives the same bytes.

The design is the data in the DESIGN section: colours, fonts, labels, glyphs,
and which control each picture belongs to. Where the controls lie comes from
RECTANGLES, the window's controls in pixels as pellomire-design writes them
from the window's design, so that each painted resting button lies exactly
under its hot picture. Decorations that belong to no control are in pixels.
"""

import os
import sys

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
    "help_top": (31, 36, 37),         # the help text background, P3
    "help_bottom": (21, 23, 24),
    "about_top": (52, 53, 53),        # the about picture, P6
    "about_bottom": (30, 31, 31),
    "about_version": (0, 160, 160),
}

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

# Button shapes, in pixels inside the button's picture: the face keeps
# "inset" pixels free on every side, where the lit button's glow shows;
# "ink_shadow" says whether the ink has its shadow (too busy on a glyph).
BUTTON_SHAPES = {
    "label": {"inset": 2, "radius": 6, "font": FONT_BOLD, "font_size": 12, "ink_shadow": True},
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
# the window's own picture P1 and the help screen P5.
SKINS = {"main": ("MainForm", -1), "help": ("HelpImageM", -1)}

# The buttons: picture file, face (a label or a glyph), the skin that carries
# the resting button, and the index of its hot picture MainButtons(i).
BUTTONS = [
    ("P7", ("label", "Quit"), "main", 0),
    ("P8", ("label", "About"), "main", 1),
    ("P9", ("label", "Run"), "main", 2),
    ("P10", ("label", "Info"), "main", 3),
    ("P11", ("glyph", "help"), "main", 4),
    ("P12", ("glyph", "minimise"), "main", 5),
    ("P13", ("glyph", "close"), "main", 6),
    ("P4", ("label", "Close"), "help", 7),
]

# Controls the pictures are drawn around.
LIST_AREA = ("ProgramsCont", 0)     # also InfoText
HELP_TEXT_FRAME = ("HelpImage", 5)  # shows P3, one row taller than the frame
ABOUT_IMAGE = ("AboutImage", -1)    # shows P6, of its size, over P1

FRAME_ACCENT_INSET = 4              # the frames' accent line, pixels in from the edge

# The main skin P1 (pixels).
MAIN = {
    # Flat BACKGROUND around the list area, pixels left, top, right, bottom.
    # They put the recess's rim into other 8 x 8 JPEG blocks than the flat
    # ones, so that the JPEG keeps every pixel around the list exactly flat.
    "list_margins": (8, 8, 7, 4),
    "column": (21, 24, 117, 234),   # recess behind the buttons: x0, y0, x1, y1
    "separator_y": 51,              # groove under the small buttons
    # The mark, name and tagline lie where the about picture covers them whole.
    "mark": {"size": 15, "left": 137, "top": 23},
    "title": {"text": "Pellomire", "font": FONT_BOLD, "size": 15, "left": 157, "cap_top": 25},
    "tagline": {"text": "Start-up menu for software media", "font": FONT_REGULAR,
                "size": 11, "left": 137, "cap_top": 226},
}

# The help screen P5 (pixels).
HELP = {
    "mark": {"size": 15, "left": 41, "top": 20},
    "title": {"text": "Help", "font": FONT_BOLD, "size": 16, "left": 61, "cap_top": 22},
    "name": {"text": "Pellomire", "font": FONT_REGULAR, "size": 11, "left": 41, "cap_top": 197},
}

# The about picture P6 (pixels; everything is centred across it).
ABOUT = {
    "accent_inset": 3,
    "mark": {"size": 64, "top": 26},
    "name": {"text": "Pellomire", "font": FONT_BOLD, "size": 28, "cap_top": 108},
    "rule": {"width": 44, "y": 142},
    "what": {"text": "Start-up menu for software media", "font": FONT_REGULAR,
             "size": 12, "cap_top": 155},
    "version": {"text": "Version 0.1", "font": FONT_REGULAR, "size": 11, "cap_top": 179},
}

# The mark of the icon P2 and of the frames: a disc with a hub and a
# play arrow, in unit coordinates of its square.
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
ICON_SIZES = (16, 32)

JPEG_OPTIONS = {"quality": 95, "subsampling": 0, "optimize": True}
SUPERSAMPLE = 8                     # smooth curves: draw large, then average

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


def scale_mask(mask, factor):
    return mask.point(lambda v: v * factor // 255)


def draw_text(img, line, colour):
    """Draws text on img: at line's left, or centred across img without one."""
    left = line.get("left")
    if left is None:
        left = centred_left(img.size[0], line)
    paint(img, colour, text_mask(img.size, line, (left, line["cap_top"])))


def recess(img, box, fill, glow=True):
    """A recessed area: box (x0, y0, x1, y1, exclusive) filled with fill, with
    a one-pixel rim just outside it, dark above and left, light below and
    right, and a faint accent line outside the light rim."""
    x0, y0, x1, y1 = box
    draw = ImageDraw.Draw(img)
    if isinstance(fill, Image.Image):
        img.paste(fill.crop((0, 0, x1 - x0, y1 - y0)), (x0, y0))
    else:
        draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=fill)
    draw.line((x0 - 1, y0 - 1, x1, y0 - 1), fill=COLOURS["recess_shadow"])
    draw.line((x0 - 1, y0 - 1, x0 - 1, y1), fill=COLOURS["recess_shadow"])
    draw.line((x0, y1, x1, y1), fill=COLOURS["recess_light"])
    draw.line((x1, y0, x1, y1), fill=COLOURS["recess_light"])
    if glow:
        draw.line((x0 + 1, y1 + 1, x1 + 1, y1 + 1), fill=COLOURS["recess_glow"])
        draw.line((x1 + 1, y0 + 1, x1 + 1, y1 + 1), fill=COLOURS["recess_glow"])


def bevelled_frame(img, accent_inset):
    """The frame of a skin: a dark outer line, a soft bevel inside it and a
    thin accent line, brighter along the top."""
    width, height = img.size
    draw = ImageDraw.Draw(img)
    draw.rectangle((0, 0, width - 1, height - 1), outline=COLOURS["edge"])
    draw.line((1, 1, width - 2, 1), fill=COLOURS["bevel_light"])
    draw.line((1, 1, 1, height - 2), fill=COLOURS["bevel_light"])
    draw.line((2, height - 2, width - 2, height - 2), fill=COLOURS["bevel_dark"])
    draw.line((width - 2, 2, width - 2, height - 2), fill=COLOURS["bevel_dark"])
    a = accent_inset
    draw.rectangle((a, a, width - 1 - a, height - 1 - a), outline=COLOURS["accent_line"])
    lit, deep = COLOURS["accent_line_lit"], COLOURS["accent_line"]
    span = width - 1 - 2 * a
    for x in range(a, width - a):
        # brightest at the middle of the top edge, fading to the corners
        t = abs(2 * (x - a) / span - 1)
        draw.point((x, a), fill=mix(lit, deep, t * t))


# ================================================================== THE MARK


def draw_mark(size):
    """The mark, an RGBA square of size pixels."""
    m = MARK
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


def paste_mark(img, size, left, top):
    mark = draw_mark(size)
    img.paste(mark.convert("RGB"), (left, top), mark.getchannel("A"))


# =============================================================== THE BUTTONS


def glyph_mask(size, rows, centre):
    mask = Image.new("L", size, 0)
    height, width = len(rows), len(rows[0])
    left = centre[0] - width // 2
    top = centre[1] - height // 2
    for j, row in enumerate(rows):
        for i, cell in enumerate(row):
            if cell in "#+":
                mask.putpixel((left + i, top + j), 255 if cell == "#" else 128)
    return mask


def face_mask(size, face):
    """Coverage of the button's label or glyph; the same for rest and lit,
    so the two never differ in where the ink lies."""
    kind, what = face
    shape = BUTTON_SHAPES[kind]
    width, height = size
    if kind == "glyph":
        return glyph_mask(size, GLYPHS[what], (width // 2, height // 2))
    line = {"text": what, "font": shape["font"], "size": shape["font_size"]}
    cap = font(line["font"], line["size"]).getbbox("H")
    cap_height = cap[3] - cap[1]
    return text_mask(size, line, (centred_left(width, line), (height - cap_height) // 2))


def fade_to_edge(mask):
    """Weakens a mask on the outermost rings of its rectangle, so that a glow
    ends softly at the picture's edge instead of being cut off there."""
    width, height = mask.size
    ramp = Image.new("L", mask.size, 255)
    draw = ImageDraw.Draw(ramp)
    for ring, level in enumerate(GLOW_EDGE_FADE):
        draw.rectangle((ring, ring, width - 1 - ring, height - 1 - ring), outline=level)
    return ImageChops.multiply(mask, ramp)


def render_button(background, face, look_name):
    """The button drawn over background (the skin's pixels at its place)."""
    look = BUTTON_LOOKS[look_name]
    shape = BUTTON_SHAPES[face[0]]
    img = background.copy()
    size = img.size
    inset, radius = shape["inset"], shape["radius"]
    body = (inset, inset, size[0] - inset, size[1] - inset)
    outer = rounded_mask(size, body, radius)
    if look["glow"]:
        halo = outer.filter(ImageFilter.GaussianBlur(max(inset, 1)))
        paint(img, look["glow"], fade_to_edge(scale_mask(halo, 200)))
    paint(img, look["edge"], outer)
    inner_box = (body[0] + 1, body[1] + 1, body[2] - 1, body[3] - 1)
    inner = rounded_mask(size, inner_box, radius - 1)
    top, bottom = look["face"]
    paint(img, gradient(size, top, bottom), inner)
    # a sheen line along the top of the face
    sheen = Image.new("L", size, 0)
    ImageDraw.Draw(sheen).line((inner_box[0] + radius - 1, inner_box[1],
                                inner_box[2] - radius, inner_box[1]), fill=150)
    paint(img, look["sheen"], sheen)
    ink = face_mask(size, face)
    if shape["ink_shadow"]:
        paint(img, look["ink_shadow"], ink.transform(size, Image.AFFINE, (1, 0, 0, 0, 1, -1)))
    paint(img, look["ink"], ink)
    return img


def source_row(shown_row, source_height, shown_height):
    """The picture row that a nearest-neighbour stretch to shown_height shows
    at shown_row (pixel centres map onto pixel centres)."""
    return (2 * shown_row + 1) * source_height // (2 * shown_height)


def button_box(places, skin, index):
    """Where the hot picture MainButtons(index) lies on its skin."""
    return places.box(("MainButtons", index), SKINS[skin])


def place_buttons(skins, places):
    """Paints every resting button into its skin and returns the lit
    pictures by file name. A skin is shown stretched to its control (the help
    screen by one row), so a button goes where the stretch shows it at the
    button's own pixels."""
    lit = {}
    for name, face, skin, index in BUTTONS:
        x0, y0, x1, y1 = button_box(places, skin, index)
        top = source_row(y0, skins[skin].size[1], places.size(SKINS[skin])[1])
        box = (x0, top, x1, top + y1 - y0)
        background = skins[skin].crop(box)
        skins[skin].paste(render_button(background, face, "rest"), box[:2])
        lit[name] = render_button(background, face, "lit")
    return lit


# ============================================================ THE PICTURES


def skin_body(layout, places):
    """The frame shared by P1 and P5, of the window's size, with the mark and
    title of layout."""
    img = gradient(places.size(SKINS["main"]), COLOURS["body_top"], COLOURS["body_bottom"], dither=True)
    bevelled_frame(img, FRAME_ACCENT_INSET)
    mark = layout["mark"]
    paste_mark(img, mark["size"], mark["left"], mark["top"])
    draw_text(img, layout["title"], COLOURS["name"])
    return img


def main_skin(places):
    """P1 without its buttons."""
    img = skin_body(MAIN, places)
    x0, y0, x1, y1 = MAIN["column"]
    recess(img, (x0, y0, x1, y1), COLOURS["column"], glow=False)
    draw = ImageDraw.Draw(img)
    sy = MAIN["separator_y"]
    draw.line((x0 + 6, sy, x1 - 7, sy), fill=COLOURS["separator"])
    draw.line((x0 + 6, sy + 1, x1 - 7, sy + 1), fill=COLOURS["separator_light"])
    ml, mt, mr, mb = MAIN["list_margins"]
    lx0, ly0, lx1, ly1 = places.box(LIST_AREA, SKINS["main"])
    recess(img, (lx0 - ml, ly0 - mt, lx1 + mr, ly1 + mb), BACKGROUND)
    draw_text(img, MAIN["tagline"], COLOURS["tagline"])
    return img


def help_text_background(places):
    """P3: quiet and dark, for white text; one row taller than its frame."""
    width, height = places.size(HELP_TEXT_FRAME)
    return gradient((width, height + 1), COLOURS["help_top"], COLOURS["help_bottom"], dither=True)


def help_skin(help_text, places):
    """P5 without its Close button."""
    img = skin_body(HELP, places)
    recess(img, places.box(HELP_TEXT_FRAME, SKINS["help"]), help_text)
    draw_text(img, HELP["name"], COLOURS["tagline"])
    return img


def about_picture(places):
    """P6: the name, what it is, the version."""
    a = ABOUT
    size = places.size(ABOUT_IMAGE)
    img = gradient(size, COLOURS["about_top"], COLOURS["about_bottom"], dither=True)
    bevelled_frame(img, a["accent_inset"])
    mark = a["mark"]
    paste_mark(img, mark["size"], (size[0] - mark["size"]) // 2, mark["top"])
    draw_text(img, a["name"], COLOURS["name"])
    rule = a["rule"]
    left = (size[0] - rule["width"]) // 2
    ImageDraw.Draw(img).line((left, rule["y"], left + rule["width"] - 1, rule["y"]),
                             fill=COLOURS["accent"])
    draw_text(img, a["what"], COLOURS["tagline"])
    draw_text(img, a["version"], COLOURS["about_version"])
    return img


def make_pictures(places):
    """All pictures, by file name, as Pillow images (P2 as its sizes)."""
    help_text = help_text_background(places)
    skins = {"main": main_skin(places), "help": help_skin(help_text, places)}
    pictures = place_buttons(skins, places)
    pictures["P1"] = skins["main"]
    pictures["P3"] = help_text
    pictures["P5"] = skins["help"]
    pictures["P6"] = about_picture(places)
    pictures["P2"] = [draw_mark(n) for n in ICON_SIZES]
    return pictures


def save(pictures, outdir):
    """Writes each picture in its format: P1, P3, P5 JPEG, P2 an icon file
    with all its sizes, the others 24-bit BMP."""
    os.makedirs(outdir, exist_ok=True)
    for name, picture in sorted(pictures.items()):
        if name == "P2":
            # Bitmap entries: reading PNG ones would load the PNG library too.
            picture[-1].save(os.path.join(outdir, "P2.ico"), "ICO", bitmap_format="bmp",
                             sizes=[im.size for im in picture], append_images=picture[:-1])
        elif name in ("P1", "P3", "P5"):
            picture.save(os.path.join(outdir, name + ".jpg"), "JPEG", **JPEG_OPTIONS)
        else:
            picture.save(os.path.join(outdir, name + ".bmp"), "BMP")


def preview(pictures, places, path):
    """A contact sheet at twice the size: the skin at rest, the skin with
    every hot picture shown, the help screen with its text background and
    lit Close, the about picture in its place, and the icon on dark and
    light ground."""
    width, height = places.size(SKINS["main"])
    gap = 12

    def shown(skin, lit_skin):
        img = pictures[skin].copy()
        for name, _, where, index in BUTTONS:
            if where == lit_skin:
                img.paste(pictures[name], button_box(places, where, index)[:2])
        return img

    helped = shown("P5", "help")
    x0, y0, x1, y1 = places.box(HELP_TEXT_FRAME, SKINS["help"])
    helped.paste(pictures["P3"].crop((0, 0, x1 - x0, y1 - y0)), (x0, y0))
    about = pictures["P1"].copy()
    about.paste(pictures["P6"], places.box(ABOUT_IMAGE, SKINS["main"])[:2])
    views = (pictures["P1"], shown("P1", "main"), helped, about)

    strip = 48
    sheet = Image.new("RGB", (2 * width + gap, 2 * height + gap + strip), (128, 128, 128))
    for i, img in enumerate(views):
        sheet.paste(img, ((i % 2) * (width + gap), (i // 2) * (height + gap)))
    left = 0
    for ground in (BACKGROUND, (236, 236, 236)):
        sheet.paste(ground, (left, 2 * height + gap, left + 72, 2 * height + gap + strip))
        for icon in pictures["P2"]:
            n = icon.size[0]
            sheet.paste(icon.convert("RGB"), (left + 8, 2 * height + gap + (strip - n) // 2),
                        icon.getchannel("A"))
            left += n + 8
        left += 72 - 2 * 8 - sum(i.size[0] for i in pictures["P2"]) + gap
    sheet = sheet.resize((sheet.size[0] * 2, sheet.size[1] * 2), Image.NEAREST)
    sheet.save(path, "PNG")


USAGE = "usage: generate.py RECTANGLES OUTDIR [--preview FILE.png]"


def main(argv):
    args = list(argv[1:])
    preview_path = None
    if "--preview" in args:
        i = args.index("--preview")
        if i + 1 >= len(args):
            sys.exit(USAGE)
        preview_path = args[i + 1]
        del args[i:i + 2]
    if len(args) != 2:
        sys.exit(USAGE)
    places = Places(args[0])
    pictures = make_pictures(places)
    save(pictures, args[1])
    if preview_path:
        preview(pictures, places, preview_path)


if __name__ == "__main__":
    main(sys.argv)
