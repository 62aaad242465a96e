#!/usr/bin/env bash
# Renders the faceplate art from its source in resources/faceplate/ into
# resources/norvel-faceplate-skin-premium.png (1448 x 1086, 8-bit RGB), and writes previews of how the
# window shows it into build/faceplate-preview/. Needs the Debian packages that scripts/setup.sh installs
# (python3, python3-pil, librsvg2-bin and the fonts fonts-lato and fonts-league-spartan).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/paths.sh"
SOURCE="$ROOT/resources/faceplate"
FACEPLATE="$ROOT/resources/norvel-faceplate-skin-premium.png"
PREVIEW="$BUILD/faceplate-preview"
PYTHON=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1

for tool in "$PYTHON" rsvg-convert fc-match; do
    command -v "$tool" >/dev/null || { echo "render-faceplate: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
for family in "Lato" "League Spartan"; do
    fc-match -f '%{family}\n' "$family" | grep -q "$family" \
        || { echo "render-faceplate: font $family is missing; run scripts/setup.sh" >&2; exit 1; }
done

mkdir -p "$PREVIEW"
"$PYTHON" "$SOURCE/faceplate.py" > "$PREVIEW/faceplate.svg"
"$PYTHON" "$SOURCE/faceplate.py" --guides > "$PREVIEW/faceplate-guides.svg"
rsvg-convert "$PREVIEW/faceplate.svg" -o "$PREVIEW/rendered.png"
rsvg-convert "$PREVIEW/faceplate-guides.svg" -o "$PREVIEW/rendered-guides.png"
"$PYTHON" "$SOURCE/finish.py" "$PREVIEW/rendered.png" "$FACEPLATE"
"$PYTHON" "$SOURCE/preview.py" "$FACEPLATE" "$PREVIEW/rendered-guides.png" "$PREVIEW"

echo "render-faceplate: wrote $FACEPLATE ($(stat -c %s "$FACEPLATE") bytes); previews in $PREVIEW"
