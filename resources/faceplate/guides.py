"""Thin lines over the art at the editor's reference geometry, to check by eye that everything lines up."""

import layout
from svg import circle, fmt, path, rgba, rounded_rect

CONTROLS = [
    layout.PREVIOUS_BUTTON, layout.PRESET_NAME, layout.NEXT_BUTTON, layout.FAVOURITE_BUTTON,
    layout.STATE_A_BUTTON, layout.STATE_B_BUTTON, layout.UNDO_BUTTON, layout.REDO_BUTTON, layout.SIZE_STRIP,
    (550, 508, 196, 49), (745, 508, 154, 49), (559, 581, 149, 50), (708, 581, 125, 50), (833, 581, 135, 50),
    layout.METER,
]
CYAN = (0, 230, 255)
MAGENTA = (255, 60, 220)
GREEN = (80, 255, 80)


def outline(x, y, w, h, colour, r=0):
    return rounded_rect(x, y, w, h, r, fill="none", stroke=rgba(colour, 0.9), stroke_width=1)


def draw_guides(canvas):
    for rect in CONTROLS:
        canvas.add(outline(*rect, CYAN))
    for x, y, w, h, r in (layout.MODE_PILL, layout.METER_PILL):
        canvas.add(outline(x, y, w, h, MAGENTA, r))
    for knob in layout.KNOBS:
        canvas.add(outline(knob.x, knob.y, knob.size, knob.size, CYAN), outline(*knob.value_box, MAGENTA, 6))
        for fraction in (0.91, 0.945, 1.02):
            canvas.add(circle(knob.cx, knob.cy, fraction * knob.radius, fill="none", stroke=rgba(GREEN, 0.8),
                              stroke_width=0.8))
    for x, y in layout.PRESET_DOTS:
        canvas.add(circle(x, y, 8, fill="none", stroke=rgba(MAGENTA, 0.9), stroke_width=0.8))
    sx, sy = layout.STAR_CENTRE
    canvas.add(circle(sx, sy, layout.STAR_OUTER, fill="none", stroke=rgba(MAGENTA, 0.9), stroke_width=0.8))
    for lx, ly in layout.LAMP_CENTRES.values():
        canvas.add(rounded_rect(lx - 20, 43, 40, 34, 17, fill="none", stroke=rgba(MAGENTA, 0.9), stroke_width=0.8))

    points = [layout.meter_curve(i / 64)[0] for i in range(65)]
    canvas.add(path("M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points), fill="none",
                    stroke=rgba(GREEN, 0.9), stroke_width=1))
    px, py = layout.meter_point(*layout.METER_PIVOT)
    gx, gy, gw, gh = layout.METER_HUB_GLOW
    hx, hy = layout.meter_point(gx, gy)
    canvas.add(circle(px, py, 3, fill=rgba(GREEN, 0.9)),
               circle(px, py, layout.METER_NEEDLE_GAP, fill="none", stroke=rgba(GREEN, 0.6), stroke_width=0.8),
               rounded_rect(hx, hy, gw, gh, gh / 2, fill="none", stroke=rgba(MAGENTA, 0.9), stroke_width=0.8))
