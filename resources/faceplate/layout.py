"""Where things lie, in the editor's 1450 x 955 reference space, and what each knob's printed scale says.

The editor lays its controls out and paints its overlays in this space; the art must sit under them.
Reference point (x, y) shows image pixel (x * IMAGE_WIDTH / REFERENCE_WIDTH, y + HIDDEN_TOP_ROWS).
"""

import math

REFERENCE_WIDTH = 1450
REFERENCE_HEIGHT = 955
IMAGE_WIDTH = 1448
IMAGE_HEIGHT = 1086
HIDDEN_TOP_ROWS = 50          # rows 0..49 are never shown, nor are the rows below 50 + 955

# The knobs' rotary travel (radians, 0 pointing up, growing clockwise).
TRAVEL_START = 1.2 * math.pi
TRAVEL_END = 2.8 * math.pi


def travel_angle(position):
    """The rotary angle of a normalised knob position (0..1)."""
    return TRAVEL_START + (TRAVEL_END - TRAVEL_START) * position


# ---- top bar -------------------------------------------------------------------------------------
BRAND_AREA = (40, 30, 450, 72)                 # x, y, w, h: free for the product name
PREVIOUS_BUTTON = (515, 35, 55, 62)
PRESET_NAME = (568, 35, 316, 62)
NEXT_BUTTON = (883, 35, 55, 62)
PRESET_BAR = (515, 35, 423, 62)                # from the "<" button's left edge to the ">" button's right edge
PRESET_DOTS = [(686 + 19 * k, 106) for k in range(5)]
FAVOURITE_BUTTON = (971, 35, 48, 56)
STAR_CENTRE = (995, 64)
STAR_OUTER = 12.0
STAR_INNER = 5.2
STATE_A_BUTTON = (1036, 36, 47, 52)
STATE_B_BUTTON = (1083, 36, 40, 52)
LAMP_CENTRES = {"A": (1056, 60), "B": (1099, 60)}
UNDO_BUTTON = (1145, 35, 52, 54)
REDO_BUTTON = (1198, 35, 45, 54)
SIZE_STRIP = (1243, 36, 96, 48)                # painted over by the editor's size-and-settings box

# ---- knobs ---------------------------------------------------------------------------------------
LARGE_KNOB_SIZE = 228
SMALL_KNOB_SIZE = 118
SMALL_KNOB_ROW_Y = 715


def knob_radius(size):
    """R of the editor's knob drawing: half the knob's square, less its 3 px inset."""
    return size / 2 - 3


class Knob:
    def __init__(self, name, x, y, size, value_box, scale, unit=None):
        self.name = name
        self.x, self.y, self.size = x, y, size
        self.cx, self.cy = x + size / 2, y + size / 2
        self.radius = knob_radius(size)
        self.value_box = value_box
        self.scale = scale
        self.unit = unit

    @property
    def large(self):
        return self.size == LARGE_KNOB_SIZE


class Scale:
    """A printed scale: tick values (major ones longer), labelled values, a mapping from value to position."""

    def __init__(self, low, high, majors, minors, labels, skew=1.0, emphasised=()):
        self.low, self.high = low, high
        self.majors, self.minors = majors, minors
        self.labels = labels               # value -> printed text
        self.skew = skew
        self.emphasised = set(emphasised)

    def position(self, value):
        """Normalised knob position of a value, as the parameter's skewed range maps it."""
        proportion = (value - self.low) / (self.high - self.low)
        return proportion ** self.skew


MINUS = "\u2212"


def signed(value):
    if value > 0:
        return f"+{value:g}"
    if value < 0:
        return f"{MINUS}{-value:g}"
    return "0"


def steps(low, high, step):
    count = round((high - low) / step)
    return [low + step * i for i in range(count + 1)]


PERCENT_SMALL = Scale(0, 100, majors=[0, 50, 100], minors=steps(0, 100, 10),
                      labels={0: "0", 50: "50", 100: "100"})
DECIBELS_24 = Scale(-24, 24, majors=[-24, 0, 24], minors=steps(-24, 24, 3),
                    labels={-24: signed(-24), 0: "0", 24: signed(24)}, emphasised=[0])
# The detector high-pass runs 20..1000 Hz on a skewed range (skew 0.42).
SIDECHAIN_HZ = Scale(20, 1000, majors=[20, 100, 200, 1000],
                     minors=[20, 30, 40, 50, 60, 80, 100, 150, 200, 300, 400, 500, 700, 1000],
                     labels={20: "20", 200: "200", 1000: "1k"}, skew=0.42)
PEAK_REDUCTION = Scale(0, 100, majors=steps(0, 100, 10), minors=steps(0, 100, 5),
                       labels={v: f"{v:g}" for v in steps(0, 100, 10)})
GAIN_DB = Scale(-20, 40, majors=steps(-20, 40, 10), minors=steps(-20, 40, 2.5),
                labels={v: signed(v) for v in steps(-20, 40, 10)}, emphasised=[0])

LARGE_BOX_Y, LARGE_BOX_SIZE = 521, (143, 45)
SMALL_BOX_Y, SMALL_BOX_SIZE = 859, (96, 38)

KNOBS = [
    Knob("PEAK REDUCTION", 96, 228, LARGE_KNOB_SIZE, (133, LARGE_BOX_Y) + LARGE_BOX_SIZE, PEAK_REDUCTION, "%"),
    Knob("GAIN", 1124, 228, LARGE_KNOB_SIZE, (1170, LARGE_BOX_Y) + LARGE_BOX_SIZE, GAIN_DB, "dB"),
    Knob("INPUT", 51, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (63, SMALL_BOX_Y) + SMALL_BOX_SIZE, DECIBELS_24),
    Knob("OUTPUT", 226, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (238, SMALL_BOX_Y) + SMALL_BOX_SIZE, DECIBELS_24),
    Knob("MIX", 394, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (406, SMALL_BOX_Y) + SMALL_BOX_SIZE, PERCENT_SMALL),
    Knob("SIDECHAIN HPF", 568, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (579, SMALL_BOX_Y) + SMALL_BOX_SIZE, SIDECHAIN_HZ),
    Knob("STEREO LINK", 736, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (746, SMALL_BOX_Y) + SMALL_BOX_SIZE, PERCENT_SMALL),
    Knob("ANALOG CHARACTER", 903, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (914, SMALL_BOX_Y) + SMALL_BOX_SIZE,
         PERCENT_SMALL),
    Knob("ATTACK FEEL", 1084, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (1094, SMALL_BOX_Y) + SMALL_BOX_SIZE, PERCENT_SMALL),
    Knob("RELEASE FEEL", 1265, SMALL_KNOB_ROW_Y, SMALL_KNOB_SIZE, (1276, SMALL_BOX_Y) + SMALL_BOX_SIZE,
         PERCENT_SMALL),
]

# Groups of small knobs, separated on the panel by thin grooves between them.
SMALL_KNOB_GROUPS = [["INPUT", "OUTPUT", "MIX"], ["SIDECHAIN HPF", "STEREO LINK", "ANALOG CHARACTER"],
                     ["ATTACK FEEL", "RELEASE FEEL"]]

# ---- selectors -----------------------------------------------------------------------------------
MODE_PILL = (548, 507, 352, 52, 26)            # x, y, w, h, corner
METER_PILL = (454, 579, 520, 55, 27.5)

# ---- needle meter --------------------------------------------------------------------------------
METER = (383, 150, 680, 335)                   # the meter component's bounds; its drawing space maps 1:1
METER_P0 = (94, 174)                           # scale arc: quadratic Bezier in the meter's own space
METER_P1 = (340, 92)
METER_P2 = (586, 174)
METER_PIVOT = (340, 264)
METER_HUB_GLOW = (288, 213, 104, 48)
METER_NEEDLE_GAP = 52                          # the needle is drawn from this far out from the pivot


def meter_point(x, y):
    """A point of the meter's drawing space in the reference space."""
    return METER[0] + x, METER[1] + y


def meter_curve(t):
    """The scale arc B(t) in the reference space, and its unit normal pointing away from the pivot."""
    p0, p1, p2 = METER_P0, METER_P1, METER_P2
    u = 1 - t
    x = u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0]
    y = u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]
    dx = 2 * u * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
    dy = 2 * u * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
    length = math.hypot(dx, dy)
    normal = (dy / length, -dx / length)
    return meter_point(x, y), normal


def reduction_position(db):
    """Needle position for gain reduction in dB (0..20)."""
    return db / 20


def level_position(db):
    """Needle position for input or output level in dB (-40..+6)."""
    return (db + 40) / 46


REDUCTION_MARKS = {"majors": steps(0, 20, 2), "minors": steps(0, 20, 1),
                   "labels": {v: f"{v:g}" for v in steps(0, 20, 2)}}
LEVEL_MARKS = {"majors": [-40, -30, -20, -10, -5, 0, 3, 6],
               "minors": steps(-40, -10, 2) + [-9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6],
               "labels": {v: signed(v) for v in [-40, -30, -20, -10, -5, 0, 3, 6]},
               "hot_from": 0}
