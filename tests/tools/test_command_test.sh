#!/usr/bin/env bash
# tools/test, with cmake, ctest and the package check stubbed: it runs every test, and says
# what it waits for before the tmux test that runs alone at the end.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/tools" "$work/bin"
cp "$source/tools/test" "$work/repo/tools/test"
printf '#!/bin/sh\nexit 0\n' > "$work/repo/tools/ensure-packages"
printf '#!/bin/sh\necho "cmake $*" >> %s/calls\n' "$work" > "$work/bin/cmake"
printf '#!/bin/sh\necho "ctest $*" >> %s/calls\necho "ctest $*" >&2\n' "$work" > "$work/bin/ctest"
chmod +x "$work/repo/tools/"* "$work/bin/"*
PATH="$work/bin:$PATH" bash "$work/repo/tools/test" > "$work/out" 2> "$work/err"

fail() { echo "FAIL: $*"; echo "--- stderr:"; cat "$work/err"; exit 1; }
grep -qF -- '-E ^terminal_tmux$' "$work/calls" || fail "the first ctest does not leave terminal_tmux for last"
[ "$(grep -c '^ctest' "$work/calls")" = 2 ] || fail "not two ctest runs: $(cat "$work/calls")"
# The line naming the wait comes after the first run and before the tmux test's.
said=$(grep -n "terminal_tmux" "$work/err" | grep -v ctest | head -1 | cut -d: -f1)
tmux_run=$(grep -nF -- '-R ^terminal_tmux$' "$work/err" | cut -d: -f1)
[ -n "$said" ] && [ -n "$tmux_run" ] && [ "$said" -lt "$tmux_run" ] || fail "no word of the tmux test before it runs"
echo "ok: tools/test says what it waits for"
