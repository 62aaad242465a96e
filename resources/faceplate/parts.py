"""Building blocks shared by the panel sections: recessed wells, screws, soft shadows, printed text."""

import style
from svg import blur_filter, circle, el, group, line, linear_gradient, rgba, rounded_rect, text

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def blur(canvas, deviation):
    """The id of a blur filter of the given strength, defined once per strength."""
    fid = "blur" + str(deviation).replace(".", "_")
    return canvas.define_once(fid, lambda: blur_filter(fid, deviation))


def well(canvas, x, y, w, h, r, fill=style.WELL, depth=1.0):
    """A recess cut into the panel: a lit lower lip, a dark floor and a soft shadow under the upper edge."""
    lip = canvas.new_id("lip")
    canvas.define(linear_gradient(lip, 0, 0, 0, 1, (0, rgba(BLACK, 0.55 * depth)), (0.55, rgba(BLACK, 0.2 * depth)),
                                  (1, rgba(WHITE, 0.085 * depth))))
    clip = canvas.new_id("clip")
    canvas.define(el("clipPath", rounded_rect(x, y, w, h, r), id=clip))
    canvas.add(
        rounded_rect(x - 1.5, y - 1.5, w + 3, h + 3, r + 1.5, fill=f"url(#{lip})"),
        rounded_rect(x, y, w, h, r, fill=rgba(fill)),
        group([rounded_rect(x, y + 2.5 * depth, w, h, r, fill="none", stroke=rgba(BLACK, 0.85),
                            stroke_width=7, filter=f"url(#{blur(canvas, 3)})")],
              clip_path=f"url(#{clip})"))


def screw(canvas, cx, cy, radius=7.5, slot_angle=35):
    """A countersunk panel screw with a slot."""
    face = canvas.new_id("screw")
    canvas.define(linear_gradient(face, 0.2, 0, 0.8, 1, (0, rgba((96, 90, 82))), (0.5, rgba((44, 41, 37))),
                                  (1, rgba((20, 19, 17)))))
    canvas.add(
        circle(cx, cy + 1, radius + 2, fill=rgba(BLACK, 0.6), filter=f"url(#{blur(canvas, 1.5)})"),
        circle(cx, cy, radius + 1.2, fill=rgba((8, 8, 7))),
        circle(cx, cy, radius, fill=f"url(#{face})"),
        group([line(cx - radius * 0.8, cy, cx + radius * 0.8, cy, stroke=rgba((10, 9, 8), 0.95), stroke_width=2.2,
                    stroke_linecap="round"),
               line(cx - radius * 0.8, cy + 1.1, cx + radius * 0.8, cy + 1.1, stroke=rgba(WHITE, 0.08),
                    stroke_width=1)],
              transform=f"rotate({slot_angle} {cx} {cy})"))


def label(x, y, content, size, ink, weight="bold", tracking=None, anchor="middle", font=style.LABEL_FONT,
          centre_caps=False, cap_height=style.LATO_CAP_HEIGHT, fill=None):
    """Printed text. With centre_caps, y is the vertical centre of the capitals instead of the baseline;
    fill, when given, is a paint (a gradient's url) used instead of the ink's colour."""
    colour, alpha = ink
    baseline = y + size * cap_height / 2 if centre_caps else y
    # Letter spacing also follows the last letter; shift by half of it so the text stays centred.
    shift = tracking / 2 if (tracking and anchor == "middle") else 0
    return text(x + shift, baseline, content, font_family=font, font_size=float(size), font_weight=weight,
                letter_spacing=None if tracking is None else float(tracking), text_anchor=anchor,
                fill=fill or rgba(colour, alpha))
