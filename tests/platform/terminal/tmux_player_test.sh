#!/usr/bin/env bash
# What a player meets in tmux: a data folder without a game opens on the first-run screen
# (the keys in force, Enter to start) and the next start goes straight to the game; a
# watched game's panel races it against the best kept game, a split at every seek.
set -euo pipefail
zirk=$1
recorded=$2  # tests/recorded
export LC_ALL=C.UTF-8
socket="zirk-player-test-$$"
work=$(mktemp -d)

source "$(dirname "$0")/tmux_session.sh"

pane_matches() { tm capture-pane -p -t t | grep -qE -- "$1"; }
first_run_shown() { [ "$(modes)" = "1 0" ] && pane_has "Welcome to ZIRK" && pane_has "Enter: start"; }

mkdir -p "$work/config/zirk"
printf 'left = h\n' > "$work/config/zirk/zirk.conf"
tm new-session -d -s t -x 100 -y 50 \
    "env -i TMUX=\$TMUX PATH=$PATH HOME=$work XDG_CONFIG_HOME=$work/config HISTFILE= TERM=tmux-256color LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
tm set -s escape-time 10

# A fresh data folder: the first-run screen, outside the game, with the configured keys.
type_line "$zirk 2> /dev/null"
wait_for 10 first_run_shown || fail "no first-run screen in a fresh data folder"
game_shown && fail "the game's well behind the first-run screen"
pane_has "h             shift left" || fail "the first-run screen does not show zirk.conf's key for left"
pane_has "Up            hard drop" || fail "the first-run screen does not show the hard drop's key"
pane_has "The stack fades" || fail "no word on the fading stack"
pane_has "The grade" || fail "no word on the grade"
tm send-keys -t t Enter
wait_for 10 game_shown || fail "Enter on the first-run screen did not start the game"
pane_has "Welcome to ZIRK" && fail "the first-run screen stays over the game"
sleep 2
for _ in 1 2 3 4 5; do
    tm send-keys -t t Up
    sleep 0.3
done
tm send-keys -t t Escape
wait_for 10 shell_back || fail "Escape did not end the first game"
echo "ok: a fresh data folder opens on the first-run screen"

# The game was kept: the next start goes straight to the game.
type_line "$zirk 2> /dev/null"
wait_for 10 game_shown || fail "the second start did not go straight to the game"
pane_has "Welcome to ZIRK" && fail "the first-run screen again after a kept game"
tm send-keys -t t Escape
wait_for 10 shell_back || fail "Escape did not end the second game"
echo "ok: a second start goes straight to the game"

# Pace: the best kept game, then another game watched beside it. At each seek the panel's
# split of the section under way is this game's clock against the best's at its level.
pace="$work/pace"
mkdir -p "$pace/games"
cp "$recorded/pinned-careful-seed1150.keys" "$pace/games/20200101-000000-000.keys"
type_line "ZIRK_DATA_DIR=$pace $zirk --replay $recorded/topout-careful-seed21.keys 2> /dev/null"
wait_for 20 game_shown || fail "the watched game is not shown"
wait_for 10 pane_has "VS BEST" || fail "no splits against the best game in the watched game's panel"
splits=""
for _ in 1 2 3 4 5; do
    tm send-keys -t t Right
    sleep 0.5
    # The panel's row under "VS BEST": the number of the section under way, then its split.
    split=$(tm capture-pane -p -t t | grep -A1 "VS BEST" | tail -1 | grep -oE '^ *1 +[+-][0-9]+\.[0-9]{2}' | tr -s ' ' || true)
    [[ "$split" =~ ^\ ?1\ [+-][0-9]+\.[0-9][0-9]$ ]] || fail "no split of section 1 after a seek: \"$split\""
    splits+="$split;"
done
[ "$(echo "$splits" | tr ';' '\n' | sort -u | grep -c .)" -ge 3 ] || fail "the split does not follow the game: $splits"
tm send-keys -t t Escape
wait_for 10 shell_back || fail "Escape did not end the watched game"
[ -s "$pace/pace.txt" ] || fail "the best game's pace was not kept beside the index"
echo "ok: the watched game races the best kept game: $splits"
