"""The header's contents: the product name, the preset display with its arrows and position dots, the favourite
star, the A and B letters, the undo and redo arrows and a plain bed for the editor's size-and-settings box."""

import math

import layout
import style
from parts import BLACK, WHITE, blur, label, well
from svg import circle, fmt, group, line, linear_gradient, path, rgba, rounded_rect

CONTROL_STRIP = (963, 30, 384, 66, 14)    # x, y, w, h, corner: the well that holds star, A/B, undo/redo, size box
STRIP_DIVIDERS_X = [1027, 1134]
SYMBOL_INK = (style.CREAM, 0.78)


def draw_header_contents(canvas):
    draw_brand(canvas)
    draw_preset_bar(canvas)
    draw_preset_dots(canvas)
    draw_control_strip(canvas)


def draw_brand(canvas):
    x, y, w, h = layout.BRAND_AREA
    mark_cx, mark_cy = x + 24, y + 32
    canvas.define(linear_gradient("brandFill", 0, 0, 0, 1, (0, rgba((255, 196, 120))), (0.55, rgba(style.AMBER)),
                                  (1, rgba((196, 110, 30)))))
    # The mark: a small meter scale with its needle.
    arc = (f"M{fmt(mark_cx - 17)},{fmt(mark_cy + 6)} "
           f"Q{fmt(mark_cx)},{fmt(mark_cy - 14)} {fmt(mark_cx + 17)},{fmt(mark_cy + 6)}")
    needle_tip = (mark_cx + 7, mark_cy - 9)
    canvas.add(
        circle(mark_cx, mark_cy, 22, fill=rgba((8, 7, 6)), stroke="url(#brandFill)", stroke_width=2.2),
        path(arc, fill="none", stroke=rgba(style.CREAM, 0.8), stroke_width=2.2, stroke_linecap="round"),
        line(mark_cx, mark_cy + 10, needle_tip[0], needle_tip[1], stroke="url(#brandFill)", stroke_width=2.4,
             stroke_linecap="round"),
        circle(mark_cx, mark_cy + 10, 3, fill="url(#brandFill)"))
    text_x = mark_cx + 38
    brand = dict(weight="bold", tracking=style.BRAND_TRACKING, anchor="start", font=style.BRAND_FONT)
    canvas.add(
        label(text_x, y + 45.5, "NORVEL", style.BRAND_SIZE, (BLACK, 0.8), **brand),
        label(text_x, y + 44, "NORVEL", style.BRAND_SIZE, (style.AMBER, 1), fill="url(#brandFill)", **brand),
        label(text_x + 1, y + 64, "STEREO LEVELING AMPLIFIER", style.DESCRIPTOR_SIZE, (style.CREAM, 0.55),
              weight="bold", tracking=3.4, anchor="start"))


def draw_preset_bar(canvas):
    x, y, w, h = layout.PRESET_BAR
    well(canvas, x - 3, y - 3, w + 6, h + 6, 14, depth=1.1)
    name_x, _, name_w, _ = layout.PRESET_NAME
    canvas.define(linear_gradient("display", 0, 0, 0, 1, (0, rgba((13, 11, 10))), (1, rgba((6, 6, 5)))))
    canvas.add(rounded_rect(name_x + 2, y + 2, name_w - 3, h - 4, 6, fill="url(#display)"))
    # Dividers between the arrows and the name.
    for divider_x in (name_x + 0.5, name_x + name_w - 0.5):
        canvas.add(line(divider_x, y + 9, divider_x, y + h - 9, stroke=rgba(BLACK, 0.9), stroke_width=2),
                   line(divider_x + 1.5, y + 9, divider_x + 1.5, y + h - 9, stroke=rgba(WHITE, 0.05),
                        stroke_width=1))
    for button, direction in ((layout.PREVIOUS_BUTTON, -1), (layout.NEXT_BUTTON, 1)):
        bx, by, bw, bh = button
        cx, cy = bx + bw / 2, by + bh / 2
        d = (f"M{fmt(cx - 4.5 * direction)},{fmt(cy - 9)} L{fmt(cx + 4.5 * direction)},{fmt(cy)} "
             f"L{fmt(cx - 4.5 * direction)},{fmt(cy + 9)}")
        canvas.add(path(d, fill="none", stroke=rgba(style.AMBER, 0.22), stroke_width=7, stroke_linecap="round",
                        stroke_linejoin="round", filter=f"url(#{blur(canvas, 2)})"),
                   path(d, fill="none", stroke=rgba(style.AMBER, 0.95), stroke_width=2.6, stroke_linecap="round",
                        stroke_linejoin="round"))


def draw_preset_dots(canvas):
    """Five small unlit lamps under the display; the editor lights one of the first four."""
    for x, y in layout.PRESET_DOTS:
        canvas.add(circle(x, y, 4.6, fill=rgba((3, 3, 3))),
                   circle(x, y, 3.4, fill=rgba((30, 20, 12)), stroke=rgba(style.AMBER, 0.42), stroke_width=1.2))


def star_path(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = i * math.pi / 5 - math.pi / 2
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return "M" + " L".join(f"{fmt(px)},{fmt(py)}" for px, py in points) + " Z"


def draw_control_strip(canvas):
    x, y, w, h, r = CONTROL_STRIP
    well(canvas, x, y, w, h, r, fill=(10, 9, 8))
    for divider_x in STRIP_DIVIDERS_X:
        canvas.add(line(divider_x, y + 12, divider_x, y + h - 12, stroke=rgba(BLACK, 0.9), stroke_width=2),
                   line(divider_x + 1.5, y + 12, divider_x + 1.5, y + h - 12, stroke=rgba(WHITE, 0.06),
                        stroke_width=1))

    cx, cy = layout.STAR_CENTRE
    canvas.add(path(star_path(cx, cy, layout.STAR_OUTER, layout.STAR_INNER), fill=rgba((16, 13, 10)),
                    stroke=rgba(*SYMBOL_INK), stroke_width=1.6, stroke_linejoin="round"))

    for letter, (lx, ly) in layout.LAMP_CENTRES.items():
        canvas.add(circle(lx, ly, 16, fill=rgba((6, 6, 5)), stroke=rgba(style.AMBER, 0.28), stroke_width=1.3),
                   label(lx, ly, letter, 18, SYMBOL_INK, centre_caps=True))

    draw_history_arrow(canvas, layout.UNDO_BUTTON, -1)
    draw_history_arrow(canvas, layout.REDO_BUTTON, 1)

    # The editor's size-and-settings box covers this plain bed.
    sx, sy, sw, sh = layout.SIZE_STRIP
    canvas.add(rounded_rect(sx, sy, sw, sh, 9, fill=rgba((10, 9, 8))))


def draw_history_arrow(canvas, button, direction):
    """An undo (direction -1) or redo (+1) arrow: a hook that turns back, its head at the upper end."""
    bx, by, bw, bh = button
    cx, cy = bx + bw / 2, by + bh / 2 - 1
    # Drawn as undo around (0, 0), mirrored for redo.
    body = "M-9,-5 L2,-5 A7,7 0 0 1 2,9 L-4,9"
    head = "M-3.5,-10.5 L-9,-5 L-3.5,0.5"
    transform = f"translate({fmt(cx)},{fmt(cy)}) scale({-direction},1)"
    canvas.add(group([path(d, fill="none", stroke=rgba(*SYMBOL_INK), stroke_width=2.2, stroke_linecap="round",
                           stroke_linejoin="round") for d in (body, head)], transform=transform))
