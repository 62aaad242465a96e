"""Colours, typefaces and sizes of the faceplate art. Tweak the look here first."""

# The window's palette (the editor paints with the same four).
INK = (7, 7, 7)
AMBER = (241, 153, 55)
CREAM = (235, 226, 214)
PALE_CREAM = (255, 238, 201)

# Panel.
PANEL_TOP = (27, 24, 21)
PANEL_BOTTOM = (15, 14, 12)
HEADER = (13, 12, 11)
DECK = (20, 18, 16)                      # the lower control deck with the small knobs
WELL = (5, 5, 4)                         # recesses: value boxes, pills, knob tracks
GLASS = (9, 8, 7)                        # the preset display and the meter face
BRUSH_STRENGTH = 0.08                    # opacity of the brushed-metal streaks
GRAIN_STRENGTH = 0.045                   # opacity of the fine grain on dark plates

# Knob caps.
CAP_EDGE_LIGHT = (74, 69, 63)
CAP_EDGE_DARK = (16, 15, 13)
CAP_FACE = (33, 31, 28)
CAP_SHEEN = (92, 86, 78)
CAP_RADIUS = 0.82                        # of R: the editor's value arc runs at 0.91 R, the halo at 0.945 R
CAP_FACE_RADIUS = 0.70
TRACK_INNER = 0.835
TRACK_OUTER = 1.065                      # the large knobs' value dots reach 1.05 R
TICK_INNER = 1.11
TICK_MAJOR_OUTER = 1.24
TICK_MINOR_OUTER = 1.18
LARGE_LABEL_RADIUS = 1.40                # scale numbers, centred at this distance
SMALL_LABEL_RADIUS = 1.43

# Type.
BRAND_FONT = "League Spartan"
LABEL_FONT = "Lato"
BRAND_SIZE = 44
BRAND_TRACKING = 13
DESCRIPTOR_SIZE = 11.5
LARGE_NAME_SIZE = 16
SMALL_NAME_SIZE = 13.5
LARGE_NUMBER_SIZE = 14.5
SMALL_NUMBER_SIZE = 12.5
METER_NUMBER_SIZE = 14
METER_LEGEND_SIZE = 12.5

# Cap heights of the typefaces as a fraction of the font size, to centre capitals on a point.
LATO_CAP_HEIGHT = 0.717
SPARTAN_CAP_HEIGHT = 0.66

# Printed ink: names, numbers and ticks.
NAME_INK = (CREAM, 0.86)
NUMBER_INK = (CREAM, 0.66)
TICK_INK = (CREAM, 0.42)
ACCENT_INK = (AMBER, 0.92)
