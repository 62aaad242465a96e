#!/usr/bin/env python3
"""Previews of the faceplate as the window shows it, for looking at, never embedded.

    preview.py FACEPLATE.png GUIDES.png OUTPUT_DIR

Writes into OUTPUT_DIR:
    visible.png             the rows the window shows (50..1004)
    guides.png              the same rows of the art rendered with the reference rectangles over it
    mock-1450.png           the window at its reference size with the editor's overlays roughly mocked on top
    mock-bypassed-1450.png  the same while bypassed: only the art, the size box, the pills and empty value boxes
    mock-760.png, mock-1740.png   the mock at the smallest and largest window sizes, the art resampled bilinearly
    crop-*.png              1:1 crops of the reference-size mock: knobs, meter, top bar, lower deck
"""

import base64
import io
import os
import subprocess
import sys

from PIL import Image

import layout
from overlays import overlays
from svg import Canvas

WINDOW_SIZES = {"760": (760, 501), "1450": (1450, 955), "1740": (1740, 1146)}
CROPS = {
    "large-knob": (40, 140, 540, 600),
    "meter": (370, 140, 1080, 500),
    "top-bar": (0, 0, 1450, 135),
    "small-knobs": (0, 640, 760, 955),
    "small-knobs-right": (700, 640, 1450, 955),
    "selectors": (380, 480, 1080, 650),
}


def visible_rows(faceplate):
    top = layout.HIDDEN_TOP_ROWS
    return faceplate.crop((0, top, faceplate.width, top + layout.REFERENCE_HEIGHT))


def bilinear(image, size):
    """Resample by plain bilinear interpolation, as the editor's image drawing does, with no area averaging."""
    w, h = size
    sx, sy = image.width / w, image.height / h
    return image.transform(size, Image.Transform.AFFINE, (sx, 0, 0.5 * sx - 0.5, 0, sy, 0.5 * sy - 0.5),
                           resample=Image.Resampling.BILINEAR)


def mock(art, size, bypassed):
    """The art at a window size with the editor's overlays over it, rendered through the SVG renderer."""
    background = art if art.size == size else bilinear(art, size)
    buffer = io.BytesIO()
    background.save(buffer, format="PNG")
    encoded = base64.b64encode(buffer.getvalue()).decode("ascii")
    canvas = Canvas()
    canvas.add(f'<image x="0" y="0" width="{layout.REFERENCE_WIDTH}" height="{layout.REFERENCE_HEIGHT}" '
               f'preserveAspectRatio="none" xlink:href="data:image/png;base64,{encoded}"/>')
    overlays(canvas, bypassed)
    document = canvas.document(*size).replace(
        f'viewBox="0 0 {size[0]} {size[1]}"',
        f'viewBox="0 0 {layout.REFERENCE_WIDTH} {layout.REFERENCE_HEIGHT}" preserveAspectRatio="none"', 1)
    rendered = subprocess.run(["rsvg-convert", "--width", str(size[0]), "--height", str(size[1])],
                              input=document.encode(), capture_output=True, check=True).stdout
    return Image.open(io.BytesIO(rendered)).convert("RGB")


def main(faceplate_path, guides_path, out):
    os.makedirs(out, exist_ok=True)
    art = visible_rows(Image.open(faceplate_path).convert("RGB"))
    art.save(os.path.join(out, "visible.png"))
    visible_rows(Image.open(guides_path).convert("RGB")).save(os.path.join(out, "guides.png"))
    for name, size in WINDOW_SIZES.items():
        image = mock(art, size, bypassed=False)
        image.save(os.path.join(out, f"mock-{name}.png"))
        if name == "1450":
            for crop, box in CROPS.items():
                image.crop(box).save(os.path.join(out, f"crop-{crop}.png"))
    mock(art, WINDOW_SIZES["1450"], bypassed=True).save(os.path.join(out, "mock-bypassed-1450.png"))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
