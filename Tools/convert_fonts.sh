#!/usr/bin/env bash
# Makes the committed typeface streams in Resources/Fonts again from Debian's Liberation Sans
# (package fonts-liberation2, SIL Open Font License 1.1). "Liberation" is a Reserved Font Name of
# that licence, so the converted faces carry the family names "Vemlo Sans" and "Vemlo Sans Bold".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source_folder=/usr/share/fonts/truetype/liberation2
if [ ! -f "$source_folder/LiberationSans-Regular.ttf" ]; then
    echo "Liberation Sans not found: apt-get install fonts-liberation2" >&2
    exit 1
fi
VEMLO_BUILD_TARGET=vemlo_font_converter scripts/build.sh build
build/Tools/vemlo_font_converter "$source_folder/LiberationSans-Regular.ttf" "Vemlo Sans" \
    Resources/Fonts/VemloSans-Regular.typeface
build/Tools/vemlo_font_converter "$source_folder/LiberationSans-Bold.ttf" "Vemlo Sans Bold" \
    Resources/Fonts/VemloSans-Bold.typeface
