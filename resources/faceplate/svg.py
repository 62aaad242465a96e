"""A few helpers that write SVG elements as text; everything the faceplate draws goes through them."""

import math


def fmt(value):
    """A number as short SVG text: at most three decimals, no trailing zeros."""
    if isinstance(value, float):
        text = f"{value:.3f}".rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text
    return str(value)


def attrs(**kwargs):
    """Keyword arguments as SVG attributes; a trailing underscore is dropped, other underscores become dashes."""
    parts = []
    for key, value in kwargs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append(f'{name}="{fmt(value)}"')
    return " ".join(parts)


def el(tag, content=None, **kwargs):
    """One element, empty or with the given inner text."""
    head = f"<{tag} {attrs(**kwargs)}".rstrip()
    if content is None:
        return head + "/>"
    return f"{head}>{content}</{tag}>"


def group(children, **kwargs):
    return el("g", "\n".join(children), **kwargs)


def rgba(colour, alpha=1.0):
    """An (r, g, b) tuple with an alpha as CSS rgba text."""
    r, g, b = colour
    return f"rgba({r},{g},{b},{fmt(float(alpha))})"


def hex_colour(colour):
    return "#{:02x}{:02x}{:02x}".format(*colour)


def mix(a, b, amount):
    """The colour a moved towards b by amount (0 gives a, 1 gives b)."""
    return tuple(round(x + (y - x) * amount) for x, y in zip(a, b))


def rounded_rect(x, y, w, h, r, **kwargs):
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h), rx=float(r), ry=float(r), **kwargs)


def circle(cx, cy, r, **kwargs):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), **kwargs)


def line(x1, y1, x2, y2, **kwargs):
    return el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kwargs)


def text(x, y, content, **kwargs):
    escaped = content.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return el("text", escaped, x=float(x), y=float(y), **kwargs)


def path(d, **kwargs):
    return el("path", d=d, **kwargs)


def stops(*pairs):
    """Gradient stops from (offset, css colour) pairs."""
    return "".join(el("stop", offset=float(offset), stop_color=colour) for offset, colour in pairs)


def linear_gradient(gid, x1, y1, x2, y2, *pairs, user_space=False):
    units = "userSpaceOnUse" if user_space else None
    return el("linearGradient", stops(*pairs), id=gid, x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2),
              gradientUnits=units)


def radial_gradient(gid, cx, cy, r, *pairs, fx=None, fy=None, user_space=False):
    units = "userSpaceOnUse" if user_space else None
    return el("radialGradient", stops(*pairs), id=gid, cx=float(cx), cy=float(cy), r=float(r),
              fx=None if fx is None else float(fx), fy=None if fy is None else float(fy), gradientUnits=units)


def blur_filter(fid, deviation):
    """A plain Gaussian blur with room around the shape for the blur to spread."""
    return el("filter", el("feGaussianBlur", stdDeviation=float(deviation)), id=fid,
              x=-0.5, y=-0.5, width=2.0, height=2.0)


def polar(cx, cy, radius, angle):
    """The point at the given distance and rotary angle from a centre: angle 0 points up, angles grow clockwise."""
    return cx + radius * math.sin(angle), cy - radius * math.cos(angle)


def arc_path(cx, cy, radius, start, end):
    """A circular arc from rotary angle start clockwise to rotary angle end, as path data."""
    x0, y0 = polar(cx, cy, radius, start)
    x1, y1 = polar(cx, cy, radius, end)
    large = 1 if (end - start) % (2 * math.pi) > math.pi else 0
    return f"M{fmt(x0)},{fmt(y0)} A{fmt(radius)},{fmt(radius)} 0 {large} 1 {fmt(x1)},{fmt(y1)}"


def annulus_path(cx, cy, inner, outer):
    """A ring as one path (even-odd filled)."""
    def ring(r):
        return (f"M{fmt(cx - r)},{fmt(cy)} a{fmt(r)},{fmt(r)} 0 1 0 {fmt(2 * r)},0 "
                f"a{fmt(r)},{fmt(r)} 0 1 0 {fmt(-2 * r)},0 Z")
    return ring(outer) + " " + ring(inner)


class Canvas:
    """Collects definitions (gradients, filters, clip paths) and drawn elements, then writes the document."""

    def __init__(self):
        self.defs = []
        self.body = []
        self._ids = {}
        self._defined = set()

    def new_id(self, stem):
        count = self._ids.get(stem, 0) + 1
        self._ids[stem] = count
        return f"{stem}{count}"

    def define(self, element):
        self.defs.append(element)

    def define_once(self, key, make):
        """Defines make() under the id key unless that id is defined already; returns the id."""
        if key not in self._defined:
            self._defined.add(key)
            self.define(make())
        return key

    def add(self, *elements):
        self.body.extend(elements)

    def document(self, width, height):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
                + el("defs", "\n".join(self.defs)) + "\n" + "\n".join(self.body) + "\n</svg>\n")
