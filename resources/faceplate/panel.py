"""The panel itself: brushed dark metal, the header plate, the lower control deck, grooves and screws."""

import layout
import style
from parts import BLACK, WHITE, blur, screw
from svg import el, group, line, linear_gradient, radial_gradient, rgba, rounded_rect

HEADER_BOTTOM = 128
DECK = (36, 652, 1378, 272, 18)               # x, y, w, h, corner
GROUP_GROOVES_X = [538, 1053]
GROOVE_SPAN = (684, 906)
SCREWS = [(20, 20), (1430, 20), (18, 937), (1432, 937)]


def textures(canvas):
    """Two noise fills: long horizontal streaks for brushed metal, a fine even grain for the dark plates."""
    canvas.define(el("filter",
                     el("feTurbulence", type="fractalNoise", baseFrequency="0.0022 0.62", numOctaves=2, seed=11)
                     + el("feColorMatrix", type="matrix",
                          values="0 0 0 0 1  0 0 0 0 0.94  0 0 0 0 0.86  1.6 0 0 0 -0.78"),
                     id="brushed", x=0, y=0, width=1, height=1))
    canvas.define(el("filter",
                     el("feTurbulence", type="fractalNoise", baseFrequency="0.9", numOctaves=1, seed=5)
                     + el("feColorMatrix", type="matrix",
                          values="0 0 0 0 1  0 0 0 0 0.95  0 0 0 0 0.9  1.4 0 0 0 -0.62"),
                     id="grain", x=0, y=0, width=1, height=1))


def background(canvas):
    """The whole image, hidden rows included: panel gradient, brushed streaks, a warm light from above."""
    top = -layout.HIDDEN_TOP_ROWS
    height = layout.IMAGE_HEIGHT
    width = layout.REFERENCE_WIDTH
    canvas.define(linear_gradient("panelShade", 0, 0, 0, 1, (0, rgba(style.PANEL_TOP)), (1, rgba(style.PANEL_BOTTOM))))
    canvas.define(radial_gradient("panelLight", 0.5, 0.18, 0.75, (0, rgba((255, 214, 160), 0.055)),
                                  (1, rgba((255, 214, 160), 0))))
    canvas.define(radial_gradient("vignette", 0.5, 0.5, 0.75, (0.55, rgba(BLACK, 0)), (1, rgba(BLACK, 0.42))))
    canvas.add(
        rounded_rect(-2, top, width + 4, height, 0, fill="url(#panelShade)"),
        rounded_rect(-2, top, width + 4, height, 0, fill="black", filter="url(#brushed)",
                     opacity=style.BRUSH_STRENGTH),
        rounded_rect(0, 0, width, layout.REFERENCE_HEIGHT, 0, fill="url(#panelLight)"))


def vignette(canvas):
    canvas.add(rounded_rect(0, 0, layout.REFERENCE_WIDTH, layout.REFERENCE_HEIGHT, 0, fill="url(#vignette)"))


def header(canvas):
    """The darker plate along the top that carries the name, the preset bar and the small controls."""
    top = -layout.HIDDEN_TOP_ROWS
    width = layout.REFERENCE_WIDTH
    canvas.define(linear_gradient("headerShade", 0, 0, 0, 1, (0, rgba(style.HEADER)),
                                  (1, rgba(tuple(c + 5 for c in style.HEADER)))))
    canvas.define(linear_gradient("accentLine", 0, 0, 1, 0, (0, rgba(style.AMBER, 0)), (0.22, rgba(style.AMBER, 0.5)),
                                  (0.5, rgba(style.AMBER, 0.7)), (0.78, rgba(style.AMBER, 0.5)),
                                  (1, rgba(style.AMBER, 0))))
    plate_height = HEADER_BOTTOM - top
    canvas.add(
        rounded_rect(-2, top, width + 4, plate_height, 0, fill="url(#headerShade)"),
        rounded_rect(-2, top, width + 4, plate_height, 0, fill="black", filter="url(#grain)",
                     opacity=style.GRAIN_STRENGTH),
        # A shadow the header casts on the panel below it, then its edge.
        rounded_rect(-2, HEADER_BOTTOM, width + 4, 14, 0, fill=rgba(BLACK, 0.5),
                     filter=f"url(#{blur(canvas, 4)})"),
        line(0, HEADER_BOTTOM - 1, width, HEADER_BOTTOM - 1, stroke=rgba(BLACK, 0.9), stroke_width=2),
        line(0, HEADER_BOTTOM + 0.8, width, HEADER_BOTTOM + 0.8, stroke="url(#accentLine)", stroke_width=1.6),
        line(0, HEADER_BOTTOM + 2.4, width, HEADER_BOTTOM + 2.4, stroke=rgba(WHITE, 0.05), stroke_width=1.2))


def deck(canvas):
    """The lower deck with the eight small knobs: a slightly sunken plate with grooves between the knob groups."""
    x, y, w, h, r = DECK
    canvas.define(linear_gradient("deckShade", 0, 0, 0, 1, (0, rgba(BLACK, 0.30)), (0.12, rgba(BLACK, 0.16)),
                                  (1, rgba(BLACK, 0.05))))
    canvas.define(linear_gradient("deckRim", 0, 0, 0, 1, (0, rgba(BLACK, 0.85)), (0.5, rgba(BLACK, 0.3)),
                                  (1, rgba(WHITE, 0.1))))
    canvas.add(
        rounded_rect(x, y, w, h, r, fill="none", stroke="url(#deckRim)", stroke_width=2.4),
        rounded_rect(x + 1.2, y + 1.2, w - 2.4, h - 2.4, r - 1, fill="url(#deckShade)"))
    top, bottom = GROOVE_SPAN
    canvas.define(linear_gradient("groove", 0, 0, 0, 1, (0, rgba(BLACK, 0)), (0.15, rgba(BLACK, 0.8)),
                                  (0.85, rgba(BLACK, 0.8)), (1, rgba(BLACK, 0))))
    canvas.define(linear_gradient("grooveLight", 0, 0, 0, 1, (0, rgba(WHITE, 0)), (0.15, rgba(WHITE, 0.07)),
                                  (0.85, rgba(WHITE, 0.07)), (1, rgba(WHITE, 0))))
    for gx in GROUP_GROOVES_X:
        canvas.add(rounded_rect(gx - 1, top, 2, bottom - top, 1, fill="url(#groove)"),
                   rounded_rect(gx + 1, top, 1.2, bottom - top, 0.6, fill="url(#grooveLight)"))


def screws(canvas):
    for index, (sx, sy) in enumerate(SCREWS):
        screw(canvas, sx, sy, slot_angle=25 + 40 * index)


def grain_over(canvas, x, y, w, h, r, strength=style.GRAIN_STRENGTH):
    """Fine grain over a region, for dark plates that would otherwise band."""
    clip = canvas.new_id("grainClip")
    canvas.define(el("clipPath", rounded_rect(x, y, w, h, r), id=clip))
    canvas.add(group([rounded_rect(x, y, w, h, r, fill="black", filter="url(#grain)",
                                   opacity=strength)], clip_path=f"url(#{clip})"))
