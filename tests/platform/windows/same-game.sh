#!/usr/bin/env bash
# Usage: same-game.sh NATIVE_ZIRK_SIM WINDOWS_ZIRK_SIM_EXE
# Plays the same seeds and key scripts through both simulators and fails unless they
# print byte-identical state, screen and report.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
native=$1
windows=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Scripts: token HH is one frame of key bits, HH*N a run, esc a frame with Escape.
printf '10*30 20*30 08 00 04*5 80*20 40*100 esc\n' >"$work/moves-then-escape"
printf '# a held rotation through the intro, then shifts and drops\n08*120 00 10*3 00 20*9 40*40 80*2 00*30 02 04 08 00*200\n' >"$work/intro-and-drops"
# Pseudo-random keys: the file is made once and read by both, so awk's generator
# does not matter.
cp "$(dirname "$0")/autoplay-seed7.keys" "$work/"
awk 'BEGIN { srand(42); split("00 02 04 08 10 20 40 80 50 60 14 28", k, " ");
             for (i = 0; i < 1500; ++i) printf "%s*%d ", k[int(rand() * 12) + 1], int(rand() * 12) + 1;
             print "" }' >"$work/random-keys"

# seed | frame limit (empty: the script's length) | script (empty: no keys)
cases=(
    "5|200000|"
    "99||moves-then-escape"
    "4294967295|5000|random-keys"
    "123456|200000|random-keys"
    "2024|3000|intro-and-drops"
    "0|1|"
    "7||autoplay-seed7.keys"
    "7|2500|autoplay-seed7.keys"
)

failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r seed frames script <<<"$entry"
    args=(--seed "$seed" --dump state,screen,report)
    [ -n "$frames" ] && args+=(--frames "$frames")
    input=/dev/null
    if [ -n "$script" ]; then
        args+=(-)
        input=$work/$script
    fi
    "$native" "${args[@]}" <"$input" >"$work/native.out"
    "$WINE" "$windows" "${args[@]}" <"$input" >"$work/windows.out"
    if cmp -s "$work/native.out" "$work/windows.out"; then
        ended=$(grep -o '"ended":[a-z"]*' "$work/native.out" | head -1)
        echo "same game: seed $seed, ${script:-no keys}, $ended, $(wc -c <"$work/native.out") bytes"
    else
        echo "DIFFERENT game: seed $seed ${script:-no keys}: $(cmp "$work/native.out" "$work/windows.out" 2>&1 | head -1)" >&2
        failed=1
    fi
done
exit $failed
