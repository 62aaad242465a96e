"""A rough mock of what the editor paints over the art, to judge the art as the user will see it.

Follows the editor's own drawing (knob light, value boxes, selector pills, size-and-settings box, star, lamp,
preset dot, preset name, needle meter) in the reference space, with fixed sample values.
"""

import math

import layout
from style import AMBER, CREAM, INK, PALE_CREAM
from svg import circle, el, fmt, line, linear_gradient, path, radial_gradient, rgba, rounded_rect, text

LIGHT_AMBER = (255, 216, 158)
BRIGHT_AMBER = (255, 189, 95)
PANEL_BOX = (10, 9, 8)
SELECTED_BROWN = (92, 50, 18)
HUB_BROWN = (31, 27, 23)

# Sample state: factory defaults, a moderate signal, two pills on their first segment.
SAMPLE_VALUES = {"PEAK REDUCTION": 37, "GAIN": 8, "INPUT": 0, "OUTPUT": 0, "MIX": 100, "SIDECHAIN HPF": 80,
                 "STEREO LINK": 100, "ANALOG CHARACTER": 42, "ATTACK FEEL": 50, "RELEASE FEEL": 60}
VALUE_TEXT = {"PEAK REDUCTION": "{:.1f}", "GAIN": "{:.1f}", "INPUT": "{:.1f} dB", "OUTPUT": "{:.1f} dB",
              "MIX": "{:.0f} %", "SIDECHAIN HPF": "{:.0f} Hz", "STEREO LINK": "{:.0f} %",
              "ANALOG CHARACTER": "{:.0f} %", "ATTACK FEEL": "{:.0f} %", "RELEASE FEEL": "{:.0f} %"}
GLOW = 0.6
PULSE = 1.0
METER_REDUCTION_DB = 6.0
LEVEL_AMOUNT = 0.6
REDUCTION_AMOUNT = 0.4
PRESET_NAME = "Worship Vocal"


def arial(size, bold=False):
    return {"font_family": "Arial", "font_size": float(size), "font_weight": "bold" if bold else "normal"}


def centred_text(rect, content, size, colour, alpha, bold=False):
    """Text centred in a rectangle the way the editor's drawText centres it (cap height about 0.716 em)."""
    x, y, w, h = rect
    return text(x + w / 2, y + h / 2 + size * 0.358, content, text_anchor="middle", fill=rgba(colour, alpha),
                **arial(size, bold))


def overlays(canvas, bypassed=False):
    """Everything the editor paints over the art, in its order."""
    if not bypassed:
        for centre in ((210, 342), (1238, 342)):
            canvas.add(circle(*centre, 113, fill=rgba(AMBER, 0.04)),
                       circle(*centre, 105, fill="none", stroke=rgba(AMBER, 0.065), stroke_width=5))
    size_box(canvas)
    for knob in layout.KNOBS:
        value = SAMPLE_VALUES[knob.name]
        content = "" if bypassed else VALUE_TEXT[knob.name].format(value)
        x, y, w, h = knob.value_box
        canvas.add(rounded_rect(x + 2, y + 2, w - 4, h - 4, 6, fill=rgba(INK, 0.96)),
                   centred_text(knob.value_box, content, 18 if knob.large else 13, PALE_CREAM, 1))
    selectors(canvas, bypassed)
    if bypassed:
        return
    star = []
    for i in range(10):
        radius = 12 if i % 2 == 0 else 5.2
        angle = i * math.pi / 5 - math.pi / 2
        star.append(f"{fmt(995 + radius * math.cos(angle))},{fmt(64 + radius * math.sin(angle))}")
    star_d = "M" + " L".join(star) + " Z"
    canvas.add(path(star_d, fill="none", stroke=rgba(AMBER, 0.2), stroke_width=7, stroke_linejoin="round"),
               path(star_d, fill=rgba(PALE_CREAM, 0.92)))
    canvas.define(radial_gradient("lamp", 1056, 60, 20, (0, rgba(PALE_CREAM, 0.23)), (1, rgba(AMBER, 0)),
                                  user_space=True))
    canvas.add(el("ellipse", cx=1056.0, cy=60.0, rx=20.0, ry=17.0, fill="url(#lamp)"),
               circle(686, 106, 8, fill=rgba(AMBER, 0.24)), circle(686, 106, 2.5, fill=rgba(PALE_CREAM)))
    canvas.add(centred_text(layout.PRESET_NAME, PRESET_NAME, 17.98, CREAM, 1))
    for knob in layout.KNOBS:
        knob_light(canvas, knob, knob.scale.position(SAMPLE_VALUES[knob.name]))
    needle_meter(canvas)


def size_box(canvas):
    canvas.add(rounded_rect(1243, 36, 96, 48, 9, fill=rgba(PANEL_BOX, 0.96)),
               rounded_rect(1243, 36, 96, 48, 9, fill="none", stroke=rgba(AMBER, 0.38), stroke_width=1),
               rounded_rect(1275, 43, 1, 34, 0, fill=rgba(AMBER, 0.28)),
               rounded_rect(1307, 43, 1, 34, 0, fill=rgba(AMBER, 0.28)),
               centred_text((1243, 39, 32, 40), "\u2212", 20, PALE_CREAM, 0.92, bold=True),
               centred_text((1307, 39, 32, 40), "+", 20, PALE_CREAM, 0.92, bold=True),
               circle(1291, 60, 7.5, fill="none", stroke=rgba(PALE_CREAM, 0.92), stroke_width=1.5),
               circle(1291, 60, 2.5, fill="none", stroke=rgba(PALE_CREAM, 0.92), stroke_width=1.2))
    for k in range(8):
        a = k * 2 * math.pi / 8
        canvas.add(line(1291 + 8.5 * math.cos(a), 60 + 8.5 * math.sin(a), 1291 + 11 * math.cos(a),
                        60 + 11 * math.sin(a), stroke=rgba(PALE_CREAM, 0.92), stroke_width=1.5))


def selectors(canvas, bypassed):
    canvas.add(rounded_rect(548, 507, 352, 52, 26, fill=rgba(INK)),
               rounded_rect(548, 507, 352, 52, 26, fill="none", stroke=rgba(AMBER, 0.35), stroke_width=1))
    segment(canvas, (550, 508, 196, 49), "COMPRESS", not bypassed, 16, True)
    segment(canvas, (745, 508, 154, 49), "LIMIT", False, 16, True)
    canvas.add(rounded_rect(454, 579, 520, 55, 27.5, fill=rgba(INK)),
               rounded_rect(454, 579, 520, 55, 27.5, fill="none", stroke=rgba(AMBER, 0.35), stroke_width=1))
    meter_segments = [((559, 581, 149, 50), "GAIN REDUCTION"), ((708, 581, 125, 50), "INPUT"),
                      ((833, 581, 135, 50), "OUTPUT")]
    for k, (rect, name) in enumerate(meter_segments):
        segment(canvas, rect, name, not bypassed and k == 0, 13, False)


def segment(canvas, rect, name, selected, font, lamp):
    x, y, w, h = rect
    label_rect = rect
    if selected:
        half = h / 2
        gid = canvas.new_id("segment")
        canvas.define(linear_gradient(gid, x, y + half, x + w, y + half, (0, rgba(SELECTED_BROWN, 0.88)),
                                      (1, rgba(PANEL_BOX, 0.98)), user_space=True))
        canvas.add(rounded_rect(x, y, w, h, half, fill=f"url(#{gid})"),
                   rounded_rect(x, y, w, h, half, fill="none", stroke=rgba(AMBER, 0.96), stroke_width=1.2))
        if lamp:
            lid = canvas.new_id("segmentLamp")
            canvas.define(radial_gradient(lid, x + 31, y + half, 18, (0, rgba(PALE_CREAM, 0.52)),
                                          (1, rgba(AMBER, 0)), user_space=True))
            canvas.add(circle(x + 31, y + half, 18, fill=f"url(#{lid})"),
                       circle(x + 31, y + half, 5.5, fill=rgba(PALE_CREAM)))
            label_rect = (x + 18, y, max(0, w - 18), h)
    colour, alpha = (PALE_CREAM, 1) if selected else (CREAM, 0.82)
    canvas.add(centred_text(label_rect, name, font, colour, alpha))


def knob_light(canvas, knob, pos):
    start, end = layout.TRAVEL_START, layout.TRAVEL_END
    r = knob.radius
    cx, cy = knob.cx, knob.cy
    a = start + (end - start) * pos
    v, p = GLOW, 0.72 + 0.28 * PULSE
    g = v * p

    def at(distance, angle):
        return cx + distance * math.sin(angle), cy - distance * math.cos(angle)

    canvas.add(circle(cx, cy, 0.945 * r, fill="none", stroke=rgba(AMBER, 0.075 + 0.1 * v),
                      stroke_width=max(0.035 * r, 2)))
    points = [at(0.91 * r, start + (a - start) * i / 48) for i in range(49)]
    arc = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    canvas.add(path(arc, fill="none", stroke=rgba(AMBER, 0.16 + 0.25 * v), stroke_width=max(0.14 * r, 8),
                    stroke_linecap="round", stroke_linejoin="round"),
               path(arc, fill="none", stroke=rgba(LIGHT_AMBER, 0.84 + 0.16 * v), stroke_width=max(0.035 * r, 2.2),
                    stroke_linecap="round", stroke_linejoin="round"))
    if g > 0.025:
        tx, ty = at(0.91 * r, a)
        canvas.add(circle(tx, ty, (0.2 + 0.09 * g) * r / 2, fill=rgba(AMBER, 0.16 * g)),
                   circle(tx, ty, 0.025 * r, fill=rgba(PALE_CREAM, 0.3 + 0.68 * g)))
    if knob.large:
        n = round(pos * 20)
        count = min(n + 1, 21)
        for i in range(count):
            lit = i == count - 1
            w = p if lit else 0.2
            x, y = at(1.02 * r, start + (end - start) * i / 20)
            canvas.add(circle(x, y, 0.03 * r, fill=rgba(AMBER, 0.08 + 0.16 * w * v)),
                       circle(x, y, 0.009 * r, fill=rgba(PALE_CREAM if lit else LIGHT_AMBER, 0.8 + 0.2 * w * v)))
    x0, y0 = at(0.16 * r, a)
    x1, y1 = at(0.72 * r, a)
    canvas.add(line(x0, y0, x1, y1, stroke=rgba(AMBER, 0.12), stroke_width=max(0.075 * r, 6), stroke_linecap="round"),
               line(x0, y0, x1, y1, stroke=rgba(PALE_CREAM, 0.78), stroke_width=max(0.022 * r, 2),
                    stroke_linecap="round"),
               circle(cx, cy, 0.075 * r, fill=rgba(AMBER, 0.48)),
               circle(cx, cy, 0.0425 * r, fill=rgba(HUB_BROWN)))


def needle_meter(canvas):
    n = min(max(METER_REDUCTION_DB / 20, 0), 1)
    glow_a = min(max(REDUCTION_AMOUNT * 0.86 + LEVEL_AMOUNT * 0.42, 0), 1)
    glow_b = min(max(LEVEL_AMOUNT * 0.62 + 0.18 + REDUCTION_AMOUNT * 0.58, 0), 1)
    steps = max(round(n * 64), 2)
    points = [layout.meter_curve(i * n / steps)[0] for i in range(steps + 1)]
    arc = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    (sx, sy), (tx, ty) = points[0], points[-1]
    wide, thin = canvas.new_id("meterWide"), canvas.new_id("meterThin")
    canvas.define(linear_gradient(wide, sx, sy, tx, ty, (0, rgba(AMBER, 0.24 * glow_b)),
                                  (1, rgba(BRIGHT_AMBER, 0.82 * glow_b)), user_space=True))
    canvas.define(linear_gradient(thin, sx, sy, tx, ty, (0, rgba(AMBER, 0.5 + 0.3 * glow_b)),
                                  (1, rgba(BRIGHT_AMBER, 0.86 + 0.14 * glow_b)), user_space=True))
    canvas.add(path(arc, fill="none", stroke=f"url(#{wide})", stroke_width=11, stroke_linecap="round",
                    stroke_linejoin="round"),
               path(arc, fill="none", stroke=f"url(#{thin})", stroke_width=2.2, stroke_linecap="round",
                    stroke_linejoin="round"))
    px, py = layout.meter_point(*layout.METER_PIVOT)
    dx, dy = tx - px, ty - py
    length = max(math.hypot(dx, dy), 1)
    bx, by = px + dx * 52 / length, py + dy * 52 / length
    canvas.add(line(bx, by, tx, ty, stroke=rgba(AMBER, 0.12 + 0.22 * glow_a), stroke_width=7 + 3 * glow_a),
               line(bx, by, tx, ty, stroke=rgba(PALE_CREAM, 0.92 + 0.08 * glow_a), stroke_width=1.8))
    hx, hy = layout.meter_point(340, 237)
    canvas.define(radial_gradient("hubGlow", hx, hy, 52, (0, rgba(PALE_CREAM, 0.1 + 0.28 * glow_a)),
                                  (1, rgba(AMBER, 0)), user_space=True))
    canvas.add(el("ellipse", cx=hx, cy=hy, rx=52.0, ry=24.0, fill="url(#hubGlow)"))
