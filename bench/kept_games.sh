#!/usr/bin/env bash
# Usage: bench/kept_games.sh [BUILD]   (BUILD: the bench preset's folder, build/bench)
# What a start, `zirk --scores` and `zirk --replay best` cost with 1 and with 100,000 kept
# games, in one run: a start after the summary is made (the median of 5), the first start
# that makes the summary from the index, and each program's peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
tool=$build/bench/zirk-kept-games
zirk=$build/platform/terminal/zirk
work=$(mktemp -d /tmp/zirk-kept-games-XXXXXX)
trap 'rm -rf "$work"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for count in 1 100000; do
    folder=$work/games-$count
    "$tool" make "$folder" "$count"
    first=$("$tool" start "$folder")
    start=$(for _ in 1 2 3 4 5; do "$tool" start "$folder"; done | awk '{ print $1 }' | median)
    startPeak=$("$tool" start "$folder" | awk '{ print $4 }')
    best=$(for _ in 1 2 3 4 5; do "$tool" best "$folder"; done | awk '{ print $1 }' | median)
    scores=$(for _ in 1 2 3 4 5; do
        /usr/bin/time -f '%e %M' env ZIRK_DATA_DIR="$folder" "$zirk" --scores 2>&1 >/dev/null | tail -1
    done | awk '{ print $1 * 1000, $2 }' | sort -n | awk 'NR == 3')
    echo "$count games: start $start us (peak $startPeak KiB; the first, making the summary: $first);" \
         "--replay best's choice $best us; --scores ${scores% *} ms, peak ${scores#* } KiB"
done
# The index removed with 1,000 games kept: the whole rebuild, by a process per processor,
# as `zirk --scores` waits for it (its first count is shown at once).
folder=$work/games-rebuild
"$tool" make "$folder" 1000
rm "$folder/results.txt"
rebuild=$( { /usr/bin/time -f '%e' env ZIRK_DATA_DIR="$folder" "$zirk" --scores >/dev/null; } 2>&1 | tail -1)
echo "1000 games, the index removed: made again in $rebuild s on $(nproc) processors"
