"""The needle meter's window: bezel, dark glass, the two printed dB scales on the needle's arc, the pivot cowl.

The editor draws the needle, a glowing arc along the scale curve and a glow over the hub on top, so the glass
under the curve stays dark. Gain reduction reads above the curve, the input/output level below it.
"""

import math

import layout
import style
from parts import BLACK, WHITE, blur, label, screw
from svg import circle, el, fmt, group, line, linear_gradient, path, radial_gradient, rgba, rounded_rect

BEZEL = (389, 156, 668, 323, 22)          # x, y, w, h, corner
FACE_INSET = 8
CURVE_GAP = 8.5                            # from the curve to the start of the ticks, either side
MAJOR_TICK = 11
MINOR_TICK = 6
NUMBER_OFFSET = 27                         # from the curve to the centre of a number
COWL_RADIUS = 50
SHELF_BELOW_PIVOT = 16                     # the needle never comes lower than 18 above the pivot
LEGEND_INK = (style.CREAM, 0.6)


def face_rect():
    x, y, w, h, r = BEZEL
    return x + FACE_INSET, y + FACE_INSET, w - 2 * FACE_INSET, h - 2 * FACE_INSET, r - FACE_INSET


def draw_meter(canvas):
    draw_window(canvas)
    draw_scale(canvas, layout.REDUCTION_MARKS, layout.reduction_position, side=1.0)
    draw_scale(canvas, layout.LEVEL_MARKS, layout.level_position, side=-1.0)
    draw_legends(canvas)
    draw_cowl(canvas)
    draw_glass(canvas)


def draw_window(canvas):
    x, y, w, h, r = BEZEL
    fx, fy, fw, fh, fr = face_rect()
    canvas.define(linear_gradient("bezel", 0, 0, 0, 1, (0, rgba((78, 73, 66))), (0.08, rgba((42, 39, 35))),
                                  (0.9, rgba((20, 19, 17))), (1, rgba((54, 50, 45)))))
    pivot_x, pivot_y = layout.meter_point(*layout.METER_PIVOT)
    top_x, top_y = layout.meter_curve(0.5)[0]
    canvas.define(radial_gradient("meterFace", (top_x - fx) / fw, (top_y - fy + 40) / fh, 0.62,
                                  (0, rgba((30, 22, 15))), (0.55, rgba((14, 11, 9))), (1, rgba((5, 5, 4)))))
    clip = "meterFaceClip"
    canvas.define(el("clipPath", rounded_rect(fx, fy, fw, fh, fr), id=clip))
    canvas.add(
        rounded_rect(x - 2, y + 3, w + 4, h + 4, r + 2, fill=rgba(BLACK, 0.75), filter=f"url(#{blur(canvas, 6)})"),
        rounded_rect(x - 1.5, y - 1.5, w + 3, h + 3, r + 1.5, fill=rgba((4, 4, 4))),
        rounded_rect(x, y, w, h, r, fill="url(#bezel)"),
        rounded_rect(x + 0.8, y + 0.8, w - 1.6, h - 1.6, r - 0.8, fill="none", stroke=rgba(WHITE, 0.08),
                     stroke_width=1.2),
        rounded_rect(fx - 1.5, fy - 1.5, fw + 3, fh + 3, fr + 1.5, fill=rgba((3, 3, 3))),
        rounded_rect(fx, fy, fw, fh, fr, fill="url(#meterFace)"),
        group([rounded_rect(fx, fy + 4, fw, fh, fr, fill="none", stroke=rgba(BLACK, 0.9), stroke_width=12,
                            filter=f"url(#{blur(canvas, 5)})")], clip_path=f"url(#{clip})"))


def offset_point(t, distance):
    """The point at a distance from the curve at t, positive away from the pivot (upwards)."""
    (x, y), (nx, ny) = layout.meter_curve(t)
    return x + nx * distance, y + ny * distance


def curve_path(t0, t1, distance, steps=96):
    points = [offset_point(t0 + (t1 - t0) * i / steps, distance) for i in range(steps + 1)]
    return "M" + " L".join(f"{fmt(px)},{fmt(py)}" for px, py in points)


def draw_scale(canvas, marks, position, side):
    """One printed scale: a base line, ticks and numbers, on the side of the curve given by side (+1 above)."""
    colour, alpha = style.TICK_INK
    base = CURVE_GAP * side
    canvas.add(path(curve_path(0, 1, base), fill="none", stroke=rgba(colour, alpha * 0.9), stroke_width=1.3))
    hot_from = marks.get("hot_from")
    if hot_from is not None:
        # The level scale's loud end, from 0 dB up, printed as an amber band.
        canvas.add(path(curve_path(position(hot_from), 1, base - 1.5 * side, 24), fill="none",
                        stroke=rgba(style.AMBER, 0.8), stroke_width=3))
    for value in sorted(set(marks["minors"]) | set(marks["majors"])):
        t = position(value)
        major = value in marks["majors"]
        length = MAJOR_TICK if major else MINOR_TICK
        x0, y0 = offset_point(t, base)
        x1, y1 = offset_point(t, base + length * side)
        hot = hot_from is not None and value >= hot_from
        ink = (style.AMBER, 0.95) if hot else (colour, alpha * (1.7 if major else 1.2))
        canvas.add(line(x0, y0, x1, y1, stroke=rgba(*ink), stroke_width=2.0 if major else 1.3,
                        stroke_linecap="round"))
    for value, content in marks["labels"].items():
        x, y = offset_point(position(value), (CURVE_GAP + NUMBER_OFFSET) * side)
        hot = hot_from is not None and value >= hot_from
        emphasised = hot_from is not None and value == hot_from
        size = style.METER_NUMBER_SIZE + (3 if emphasised else 0)
        ink = (style.AMBER, 1.0) if hot else (style.CREAM, 0.74)
        canvas.add(label(x, y, content, size, ink, weight="bold" if hot else "normal", centre_caps=True))


def draw_legends(canvas):
    """What each scale reads, centred: gain reduction above the curve, level below it."""
    top_x, top_y = layout.meter_curve(0.5)[0]
    size = style.METER_LEGEND_SIZE
    above = top_y - CURVE_GAP - NUMBER_OFFSET - 30
    below = top_y + CURVE_GAP + NUMBER_OFFSET + 22
    canvas.add(
        label(top_x, above, "GAIN REDUCTION  dB", size, LEGEND_INK, tracking=2.4, centre_caps=True),
        label(top_x, below, "LEVEL  dB", size, LEGEND_INK, tracking=2.4, centre_caps=True))


def draw_cowl(canvas):
    """A shelf across the bottom of the glass with a dome over the needle's pivot; the needle starts beyond the
    dome's rim, and the shelf stays below the needle at every angle."""
    px, py = layout.meter_point(*layout.METER_PIVOT)
    fx, fy, fw, fh, fr = face_rect()
    bottom = fy + fh + 2
    r = COWL_RADIUS
    shelf = py + SHELF_BELOW_PIVOT
    half = math.sqrt(r * r - SHELF_BELOW_PIVOT ** 2)
    outline = (f"M{fmt(fx - 2)},{fmt(bottom)} L{fmt(fx - 2)},{fmt(shelf)} L{fmt(px - half)},{fmt(shelf)} "
               f"A{fmt(r)},{fmt(r)} 0 1 1 {fmt(px + half)},{fmt(shelf)} L{fmt(fx + fw + 2)},{fmt(shelf)} "
               f"L{fmt(fx + fw + 2)},{fmt(bottom)} Z")
    dome_top = py - r
    canvas.define(linear_gradient("cowl", 0, dome_top, 0, bottom, (0, rgba((46, 43, 39))), (0.45, rgba((24, 22, 20))),
                                  (0.5, rgba((22, 20, 18))), (1, rgba((11, 10, 9))), user_space=True))
    canvas.define(linear_gradient("cowlRim", 0, dome_top, 0, bottom, (0, rgba(WHITE, 0.2)),
                                  ((shelf - dome_top) / (bottom - dome_top), rgba(WHITE, 0.1)), (1, rgba(WHITE, 0)),
                                  user_space=True))
    canvas.add(group([
        path(outline, fill=rgba(BLACK, 0.85), transform="translate(0,-2)", filter=f"url(#{blur(canvas, 5)})"),
        path(outline, fill="url(#cowl)"),
        path(outline, fill="none", stroke="url(#cowlRim)", stroke_width=1.4),
        circle(px, py, 9, fill=rgba((10, 9, 8)), stroke=rgba(style.AMBER, 0.5), stroke_width=1.4),
        circle(px, py, 3.2, fill=rgba(style.AMBER, 0.6)),
    ], clip_path="url(#meterFaceClip)"))
    for side in (-1, 1):
        screw(canvas, px + side * (fw / 2 - 34), (shelf + bottom) / 2, radius=4.5, slot_angle=40 + 50 * side)


def draw_glass(canvas):
    """A faint reflection across the upper left of the glass, clear of the scale's centre."""
    fx, fy, fw, fh, fr = face_rect()
    canvas.define(linear_gradient("reflection", 0, 0, 1, 1, (0, rgba(WHITE, 0.07)), (0.5, rgba(WHITE, 0.015)),
                                  (1, rgba(WHITE, 0))))
    d = (f"M{fmt(fx)},{fmt(fy)} L{fmt(fx + fw * 0.46)},{fmt(fy)} "
         f"Q{fmt(fx + fw * 0.26)},{fmt(fy + fh * 0.22)} {fmt(fx)},{fmt(fy + fh * 0.62)} Z")
    canvas.add(group([path(d, fill="url(#reflection)", filter=f"url(#{blur(canvas, 10)})")],
                     clip_path="url(#meterFaceClip)"))
