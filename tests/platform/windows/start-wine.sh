#!/usr/bin/env bash
# Usage: start-wine.sh WINE_DESKTOP_EXE
# Gets the private Wine prefix ready for the Windows checks: its server running, the
# prefix booted, and Wine's desktop up and kept up (wine_desktop.exe). A server already
# running for the prefix is stopped first. Each step either succeeds or stops the
# script with one line saying why. Stop everything with: wineserver -k
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
desktop_exe=$(realpath "$1")
mkdir -p "$WINEPREFIX"
logs=$WINEPREFIX/start-logs
mkdir -p "$logs"

# fail STEP STATUS LOG: the one line, then the end of the step's output.
fail() {
    echo "start-wine: $1 failed (status $2); the end of its output:" >&2
    tail -n 15 "$3" | sed 's/^/    /' >&2
    exit 1
}

wineserver -k 2>/dev/null || true
wineserver -w
# Returns once the new server listens (its parent waits for that before exiting).
status=0
wineserver -p </dev/null >"$logs/wineserver" 2>&1 || status=$?
[ "$status" = 0 ] || fail "wineserver -p" "$status" "$logs/wineserver"

status=0
"$WINE" wineboot -i </dev/null >"$logs/wineboot" 2>&1 || status=$?
[ "$status" = 0 ] || fail "wineboot -i" "$status" "$logs/wineboot"

# Its own session, so that no terminal's hang-up ends it; it runs until wineserver -k.
: >"$logs/desktop"
setsid "$WINE" "$desktop_exe" </dev/null >"$logs/desktop" 2>&1 &
desktop_pid=$!
# Wine waits up to ten seconds for the desktop process it starts.
for ((tenths = 0; tenths < 300; tenths++)); do
    grep -q "^desktop ready" "$logs/desktop" && exit 0  # written with CR LF
    if ! kill -0 "$desktop_pid" 2>/dev/null; then
        wait "$desktop_pid" || status=$?
        fail "wine_desktop.exe" "$status" "$logs/desktop"
    fi
    sleep 0.1
done
fail "wine_desktop.exe" "still starting after 30 s" "$logs/desktop"
