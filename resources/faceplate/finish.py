#!/usr/bin/env python3
"""Turns the rendered art (RGBA from the SVG renderer) into the embedded faceplate: 8-bit RGB, no alpha.

    finish.py RENDERED.png FACEPLATE.png
"""

import sys

from PIL import Image

import layout


def finish(rendered, faceplate):
    image = Image.open(rendered)
    if image.size != (layout.IMAGE_WIDTH, layout.IMAGE_HEIGHT):
        sys.exit(f"finish: rendered art is {image.size[0]} x {image.size[1]}, "
                 f"expected {layout.IMAGE_WIDTH} x {layout.IMAGE_HEIGHT}")
    # The panel covers every pixel, so the alpha is opaque throughout; drop it rather than blend it.
    if image.mode == "RGBA" and image.getchannel("A").getextrema() != (255, 255):
        sys.exit("finish: rendered art has transparent pixels")
    image.convert("RGB").save(faceplate, format="PNG", optimize=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    finish(sys.argv[1], sys.argv[2])
