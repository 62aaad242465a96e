#!/usr/bin/env python3
"""Writes the faceplate art as SVG on standard output.

Everything is placed in the editor's 1450 x 955 reference space; one transform maps that space onto the
1448 x 1086 image, whose rows 50..1004 are what the window shows.

    faceplate.py              the art
    faceplate.py --guides     the art with the editor's reference rectangles drawn over it, to check alignment
"""

import sys

import knobs
import layout
import meter
import panel
import recesses
import topbar
from guides import draw_guides
from svg import Canvas


def build(with_guides=False):
    canvas = Canvas()
    panel.textures(canvas)
    panel.background(canvas)
    panel.header(canvas)
    panel.deck(canvas)
    topbar.draw_header_contents(canvas)
    meter.draw_meter(canvas)
    recesses.draw_recesses(canvas)
    knobs.draw_knobs(canvas)
    panel.screws(canvas)
    panel.vignette(canvas)
    if with_guides:
        draw_guides(canvas)

    scale_x = layout.IMAGE_WIDTH / layout.REFERENCE_WIDTH
    content = "\n".join(canvas.body)
    canvas.body = [f'<g transform="translate(0,{layout.HIDDEN_TOP_ROWS}) scale({scale_x:.8f},1)">\n{content}\n</g>']
    return canvas.document(layout.IMAGE_WIDTH, layout.IMAGE_HEIGHT)


if __name__ == "__main__":
    sys.stdout.write(build(with_guides="--guides" in sys.argv[1:]))
