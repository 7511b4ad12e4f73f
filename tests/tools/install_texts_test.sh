#!/usr/bin/env bash
# The texts a player reads before playing say what the programs do: the Windows zip's
# README.txt names the viewer's keys, the panel, the scores and kept games and practice;
# the README names the three paths tools/package prints.
set -euo pipefail
source=$1
fail() { echo "FAIL: $*"; exit 1; }
readme_txt=$source/packaging/windows/README.txt
for phrase in "Space pauses and plays on" "zirk --scores" "zirk --replay best" "%LOCALAPPDATA%\\ZIRK\\" \
    "zirk --panel" "zirk --no-panel" "zirk --practice visible" "from=500" "V shows the hidden"; do
    grep -qF -- "$phrase" "$readme_txt" || fail "README.txt does not say: $phrase"
done
! grep -q "F3 steps, F4 runs on" "$readme_txt" || fail "README.txt gives a replay the game's step keys"
# tools/package ends by printing one path a package; the README's example shows each.
printed=$(grep -c '^echo "\$[a-z_]*"$' "$source/tools/package")
shown=$(grep -c '^    # build/package/zirk' "$source/README.md")
[ "$printed" = 3 ] || fail "tools/package prints $printed paths"
[ "$shown" = "$printed" ] || fail "the README shows $shown of the $printed paths tools/package prints"
grep -q "prints their paths as its last three" "$source/README.md" || fail "the README does not say three paths"
echo "ok: README.txt and the README's packaging paths"
