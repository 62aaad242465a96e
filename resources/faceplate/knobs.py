"""The ten knobs: printed scale and name on the panel, a dark track for the editor's light, a machined cap.

The editor paints each knob's light on top: a halo at 0.945 R, a value arc at 0.91 R (0.84..0.98 R wide on the
large knobs), a pointer from 0.16 R to 0.72 R, a hub, and on the two large knobs 21 value dots at 1.02 R.
So the scale stays outside TICK_INNER R, the track under the light stays dark and the cap stays inside CAP_RADIUS R.
"""

import math
import random

import layout
import style
from parts import BLACK, WHITE, blur, label
from svg import (annulus_path, arc_path, circle, el, fmt, group, line, linear_gradient, mix, path, polar,
                 radial_gradient, rgba)


def draw_knobs(canvas):
    for knob in layout.KNOBS:
        draw_scale(canvas, knob)
        draw_track(canvas, knob)
        draw_cap(canvas, knob)
        draw_name(canvas, knob)


def draw_scale(canvas, knob):
    """Ticks on the knob's travel, majors longer, and the labelled values beyond them."""
    cx, cy, r = knob.cx, knob.cy, knob.radius
    scale = knob.scale
    inner = style.TICK_INNER * r
    width_major = 2.0 if knob.large else 1.7
    width_minor = 1.3 if knob.large else 1.2
    colour, alpha = style.TICK_INK
    ticks = []
    # The arc that the ticks hang from.
    ticks.append(path(arc_path(cx, cy, inner, layout.TRAVEL_START, layout.TRAVEL_END), fill="none",
                      stroke=rgba(colour, alpha * 0.7), stroke_width=1.1))
    for value in sorted(set(scale.minors) | set(scale.majors)):
        angle = layout.travel_angle(scale.position(value))
        major = value in scale.majors
        outer = (style.TICK_MAJOR_OUTER if major else style.TICK_MINOR_OUTER) * r
        if not knob.large:
            outer = inner + (outer - inner) * 0.8
        x0, y0 = polar(cx, cy, inner, angle)
        x1, y1 = polar(cx, cy, outer, angle)
        ends = value in (scale.low, scale.high)
        ink = style.ACCENT_INK if (ends or value in scale.emphasised) else (colour, alpha * (1.35 if major else 1))
        ticks.append(line(x0, y0, x1, y1, stroke=rgba(*ink), stroke_width=width_major if major else width_minor,
                          stroke_linecap="round"))
    canvas.add(*ticks)

    size = style.LARGE_NUMBER_SIZE if knob.large else style.SMALL_NUMBER_SIZE
    radius = (style.LARGE_LABEL_RADIUS if knob.large else style.SMALL_LABEL_RADIUS) * r
    for value, content in scale.labels.items():
        angle = layout.travel_angle(scale.position(value))
        x, y = polar(cx, cy, radius, angle)
        # Push wide numbers a little further out sideways so they clear the ticks.
        x += math.sin(angle) * len(content) * size * 0.1
        ink = style.ACCENT_INK if value in scale.emphasised else style.NUMBER_INK
        canvas.add(label(x, y, content, size, ink, weight="bold", centre_caps=True))

    if knob.unit:
        canvas.add(label(cx, cy + 1.17 * r, knob.unit, size, style.ACCENT_INK, centre_caps=True))


def draw_track(canvas, knob):
    """The dark channel around the cap where the editor's value arc and halo glow."""
    cx, cy, r = knob.cx, knob.cy, knob.radius
    inner, outer = style.TRACK_INNER * r, style.TRACK_OUTER * r
    rim = canvas.new_id("trackRim")
    canvas.define(linear_gradient(rim, 0, 0, 0, 1, (0, rgba(BLACK, 0.7)), (0.5, rgba(BLACK, 0.25)),
                                  (1, rgba(WHITE, 0.11))))
    clip = canvas.new_id("trackClip")
    canvas.define(el("clipPath", path(annulus_path(cx, cy, inner, outer), fill_rule="evenodd",
                                      clip_rule="evenodd"), id=clip))
    canvas.add(
        circle(cx, cy, outer + 1.4, fill="url(#%s)" % rim),
        path(annulus_path(cx, cy, inner, outer), fill=rgba(style.WELL), fill_rule="evenodd"),
        group([circle(cx, cy + 2, outer + 3, fill="none", stroke=rgba(BLACK, 0.9), stroke_width=7,
                      filter=f"url(#{blur(canvas, 2.5)})")], clip_path=f"url(#{clip})"))
    if knob.large:
        # Unlit sockets of the editor's 21 value dots.
        for i in range(21):
            x, y = polar(cx, cy, 1.02 * r, layout.travel_angle(i / 20))
            canvas.add(circle(x, y, 0.026 * r, fill=rgba((16, 12, 9)), stroke=rgba(style.AMBER, 0.2),
                              stroke_width=0.9))


def draw_cap(canvas, knob):
    """A dark machined cap: shadow, knurled skirt, chamfer, spun face with a soft anisotropic sheen."""
    cx, cy, r = knob.cx, knob.cy, knob.radius
    cap = style.CAP_RADIUS * r
    face = style.CAP_FACE_RADIUS * r
    chamfer = face + 0.035 * r

    skirt = canvas.new_id("skirt")
    skirt_middle = mix(style.CAP_EDGE_LIGHT, style.CAP_EDGE_DARK, 0.55)
    canvas.define(linear_gradient(skirt, 0.25, 0, 0.75, 1, (0, rgba(style.CAP_EDGE_LIGHT)), (0.45, rgba(skirt_middle)),
                                  (1, rgba(style.CAP_EDGE_DARK))))
    bevel = canvas.new_id("chamfer")
    canvas.define(linear_gradient(bevel, 0.2, 0, 0.8, 1, (0, rgba((120, 113, 104))), (0.5, rgba((46, 43, 39))),
                                  (1, rgba((10, 9, 8)))))
    canvas.add(circle(cx, cy + 0.07 * r, cap + 0.03 * r, fill=rgba(BLACK, 0.85),
                      filter=f"url(#{blur(canvas, round(0.05 * r, 1))})"),
               circle(cx, cy, cap, fill=f"url(#{skirt})"))

    # Knurling on the skirt: fine radial grooves with a light edge beside each.
    count = 96 if knob.large else 60
    grooves = []
    for i in range(count):
        angle = 2 * math.pi * i / count
        x0, y0 = polar(cx, cy, chamfer + 0.01 * r, angle)
        x1, y1 = polar(cx, cy, cap - 0.006 * r, angle)
        grooves.append(line(x0, y0, x1, y1, stroke=rgba(BLACK, 0.55), stroke_width=0.011 * r + 0.5))
    canvas.add(group(grooves))
    canvas.add(circle(cx, cy, cap - 0.5, fill="none", stroke=rgba(WHITE, 0.06), stroke_width=1),
               circle(cx, cy, chamfer, fill=f"url(#{bevel})"))

    draw_spun_face(canvas, cx, cy, r, face)
    # The centre boss under the editor's hub.
    canvas.add(circle(cx, cy, 0.13 * r, fill="none", stroke=rgba(BLACK, 0.5), stroke_width=1.4),
               circle(cx, cy, 0.13 * r + 1.2, fill="none", stroke=rgba(WHITE, 0.06), stroke_width=1))


def draw_spun_face(canvas, cx, cy, r, face):
    """The cap's top: a dark face with two soft highlight lobes and fine concentric machining rings."""
    clip = canvas.new_id("faceClip")
    canvas.define(el("clipPath", circle(cx, cy, face), id=clip))
    wedges = []
    count = 120
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = 2 * math.pi * (i + 1.2) / count
        middle = (a0 + a1) / 2
        # Two highlight lobes, upper left and lower right, as a lathe-turned face shows them.
        lobe = max(0.0, math.cos(2 * (middle + math.pi / 4))) ** 2.2
        colour = mix(style.CAP_FACE, style.CAP_SHEEN, 0.08 + 0.62 * lobe + 0.12 * math.cos(middle + math.pi / 4) ** 2)
        xa, ya = polar(cx, cy, face * 1.05, a0)
        xb, yb = polar(cx, cy, face * 1.05, a1)
        wedges.append(path(f"M{fmt(cx)},{fmt(cy)} L{fmt(xa)},{fmt(ya)} L{fmt(xb)},{fmt(yb)} Z",
                           fill=rgba(colour)))
    canvas.add(group([group(wedges, filter=f"url(#{blur(canvas, round(0.02 * r, 1))})")],
                     clip_path=f"url(#{clip})"))

    rings = []
    rng = random.Random(int(cx * 7 + cy))
    radius = 0.16 * r
    while radius < face:
        shade = WHITE if rng.random() < 0.5 else BLACK
        rings.append(circle(cx, cy, radius, fill="none", stroke=rgba(shade, rng.uniform(0.015, 0.06)),
                            stroke_width=0.8))
        radius += rng.uniform(0.9, 1.7)
    canvas.add(group(rings, clip_path=f"url(#{clip})"))

    # A soft darkening towards the face's edge, and the edge itself.
    depth = canvas.new_id("faceDepth")
    canvas.define(radial_gradient(depth, 0.5, 0.5, 0.5, (0.7, rgba(BLACK, 0)), (1, rgba(BLACK, 0.35))))
    canvas.add(circle(cx, cy, face, fill=f"url(#{depth})"),
               circle(cx, cy, face, fill="none", stroke=rgba(BLACK, 0.6), stroke_width=1.2))


def draw_name(canvas, knob):
    """The knob's name above its scale; the editor's value box sits below the knob."""
    number = style.LARGE_NUMBER_SIZE if knob.large else style.SMALL_NUMBER_SIZE
    radius = (style.LARGE_LABEL_RADIUS if knob.large else style.SMALL_LABEL_RADIUS) * knob.radius
    size = style.LARGE_NAME_SIZE if knob.large else style.SMALL_NAME_SIZE
    baseline = knob.cy - radius - number * 0.5 - (15 if knob.large else 11)
    tracking = 3.2 if knob.large else 1.6
    canvas.add(label(knob.cx, baseline, knob.name, size, style.NAME_INK, tracking=tracking))
