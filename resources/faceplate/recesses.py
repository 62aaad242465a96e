"""Beds for what the editor paints almost opaquely: the two selector pills and the ten value read-outs."""

import layout
import style
from parts import label, well

PILL_MARGIN = 5
VALUE_BOX_MARGIN = 5
SELECTOR_CAPTIONS = {"MODE": layout.MODE_PILL, "METER": layout.METER_PILL}


def draw_recesses(canvas):
    for caption, (x, y, w, h, r) in SELECTOR_CAPTIONS.items():
        m = PILL_MARGIN
        well(canvas, x - m, y - m, w + 2 * m, h + 2 * m, r + m)
        canvas.add(label(x - m - 16, y + h / 2, caption, 12.5, style.NAME_INK, tracking=2.4, anchor="end",
                         centre_caps=True))
    for knob in layout.KNOBS:
        x, y, w, h = knob.value_box
        m = VALUE_BOX_MARGIN
        well(canvas, x - m, y - m, w + 2 * m, h + 2 * m, 6 + m)
