#!/usr/bin/env bash
# Makes screenshot.png: the game in xterm (DejaVu Sans Mono 11) under Xvfb, a few seconds
# after the start. Needs xvfb, xterm, x11-utils and imagemagick.
# Usage: platform/terminal/screenshot.sh build/release/platform/terminal/zirk
set -euo pipefail
zirk=$(realpath "$1")
out="$(dirname "$(realpath "$0")")/screenshot.png"
if [ "${2:-}" != --inside-display ]; then
    exec xvfb-run -a -s "-screen 0 1400x1300x24" "$(realpath "$0")" "$zirk" --inside-display
fi
xterm -geometry 80x50+0+0 -fa "DejaVu Sans Mono" -fs 11 -bg black -fg grey -b 0 -e "$zirk" &
sleep 6
size=$(xwininfo -root -tree | grep -m1 '"xterm"' | grep -o '[0-9]*x[0-9]*+0+0')
import -window root -crop "$size" +repage "$out"
kill %1
echo "wrote $out"
