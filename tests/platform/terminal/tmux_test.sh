#!/usr/bin/env bash
# The game in tmux, which reports no key releases: legacy keys and Escape, then signals
# and Ctrl+Z with fg. Every way out must leave the shell's terminal as it was, and a
# signal that ends the game must end the process too (status 128 + its number).
set -euo pipefail
zirk=$1
export LC_ALL=C.UTF-8
socket="zirk-test-$$"
work=$(mktemp -d)

source "$(dirname "$0")/tmux_session.sh"

file_has() { [ -s "$1" ]; }

# The pane is 96 wide, so the side panel is on the left of the grid, columns 1..16.
# Player 0's well: the inside spans pane rows 7..46, grid columns 3..22; a block is two
# spaces where the well shows its shade. Prints the inside columns that hold a block.
block_columns() {
    tm capture-pane -p -N -t t |
        LC_ALL=C sed -e 's/\xe2\x96\x91/./g' -e 's/\xe2[\x94\x95]./#/g' |
        LC_ALL=C awk 'NR >= 8 && NR <= 47 { for (c = 20; c <= 39; c++) if (substr($0, c, 1) == " ") print c - 17 }' |
        sort -un
}
block_at_left_wall() { block_columns | grep -qx 3; }
title_has() { tm display -p -t t '#{pane_title}' | grep -q -- "$1"; }
title_lacks() { ! title_has "$1"; }

# The panel's clock, the row under TIME: it changes in every frame of play, so a key the
# test sends in step mode has reached the game once it changes.
panel_clock() { tm capture-pane -p -t t | LC_ALL=C awk 'previous ~ /^ TIME/ { print substr($0, 1, 16); exit } { previous = $0 }'; }
clock_is_not() { [ "$(panel_clock)" != "$1" ]; }
clock_running() {
    local first
    first=$(panel_clock)
    [ -n "$first" ] && sleep 0.1 && clock_is_not "$first"
}
# Step mode (F3) runs one frame per key event, so the game cannot run ahead of the test
# however slowly a loaded machine runs either.
step_mode_on() {
    tm send-keys -t t F3
    wait_for 10 title_has 'step mode' || fail "F3: no step mode in the title"
}
step_mode_off() {
    tm send-keys -t t F4
    wait_for 10 title_lacks 'step mode' || fail "F4: step mode still in the title"
}
# In step mode: one key, its frame, and a pause that parts its byte from the next key's by
# more than the auto-repeat gap (50 ms) and outlasts a tap's hold, whenever the game reads them.
step_key() {  # key
    local before
    before=$(panel_clock)
    tm send-keys -t t "$1"
    wait_for 10 clock_is_not "$before" || fail "step mode: $1 made no frame"
    sleep 0.1
}
# A record's frames as 1 where Left (bit 0x10) is down, else 0, in one line.
left_frames() {  # record file
    local token count
    grep -v '^#' "$1" | tr ' ' '\n' | while read -r token; do
        [[ $token =~ ^([0-9a-fA-F]{2})(\*([0-9]+))?$ ]] || continue
        for ((count = ${BASH_REMATCH[3]:-1}; count > 0; count--)); do
            echo -n $(((16#${BASH_REMATCH[1]} & 0x10) != 0))
        done
    done
}

# Starts a game from the shell prompt, after noting the terminal's modes.
start_game() {  # command line
    rm -f "$work/before" "$work/after" "$work/result"
    type_line "stty -g > $work/before"
    wait_for 5 file_has "$work/before" || fail "the shell did not answer"
    type_line "$1"
    wait_for 10 game_shown || fail "no game on the screen after: $1"
}

# After the game has ended: the exit status and the modes, screen and cursor as before.
expect_terminal_given_back() {  # what ended it, the exit status
    wait_for 10 shell_back || fail "$1: alternate screen still on or cursor hidden: $(modes)"
    type_line "echo \$? > $work/result; stty -g > $work/after"
    wait_for 5 file_has "$work/after" || fail "$1: the shell did not come back"
    [ "$(cat "$work/result")" = "$2" ] || fail "$1: exit status $(cat "$work/result"), expected $2"
    cmp -s "$work/before" "$work/after" || fail "$1: terminal modes changed: $(cat "$work/before") -> $(cat "$work/after")"
    echo "ok: $1"
}

# The games start at once, as they do once a game has been kept: the data folder holds one
# (an Escape after the intro). A folder without one opens on the first-run screen, which
# tmux_player_test.sh looks at.
mkdir -p "$work/.local/share/zirk/games"
printf '# seed 1\n00*300\nesc\n' > "$work/.local/share/zirk/games/20200101-000000-000.keys"

tm new-session -d -s t -x 96 -y 50 \
    "env -i TMUX=\$TMUX PATH=$PATH HOME=$work HISTFILE= TERM=tmux-256color LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
tm set -s escape-time 10

# Legacy keys: three taps of Left, each a press of its own in the frame it reached (the
# record shows a frame down, a frame up, three times); then Left in play takes a piece to
# the wall; Escape ends the game.
start_game "$zirk --record $work/taps.keys 2> $work/stderr"
wait_for 10 clock_running || fail "no clock running in the panel"
block_at_left_wall && fail "a piece started at the wall"
step_mode_on
for _ in 1 2 3; do
    step_key Left
    step_key x
done
step_mode_off
for ((i = 0; i < 100; i++)); do
    block_at_left_wall && break
    tm send-keys -t t Left
    sleep 0.1
done
block_at_left_wall || fail "Left did not move a piece to the wall"
tm send-keys -t t Escape
expect_terminal_given_back "Escape" 0
[[ $(left_frames "$work/taps.keys") =~ ^0+101010(0|$) ]] ||
    fail "three Left taps: not a frame each in the record: $(left_frames "$work/taps.keys" | head -c 200)"
grep -q "does not report key releases" "$work/stderr" || fail "no word about key releases: $(cat "$work/stderr")"
grep -q "tmux passes no releases on" "$work/stderr" || fail "no tmux advice inside tmux: $(cat "$work/stderr")"
grep -q "xset r rate 180 40" "$work/stderr" || fail "no word about the repeat delay: $(cat "$work/stderr")"
# The escape-time here is 10: quick enough, so no word about it.
! grep -q "escape-time" "$work/stderr" || fail "escape-time advice with an escape-time of 10: $(cat "$work/stderr")"
[ "$(wc -l < "$work/stderr")" -le 4 ] || fail "the key-release notice is more than four lines: $(cat "$work/stderr")"

# Step mode names itself in the title, which tmux shows as the pane title; F4 ends it.
start_game "$zirk 2> /dev/null"
tm send-keys -t t F3
wait_for 10 title_has 'step mode' || fail "F3: no step mode in the title"
tm send-keys -t t F4
wait_for 10 title_lacks 'step mode' || fail "F4: step mode still in the title"
tm send-keys -t t Escape
expect_terminal_given_back "F3, F4, Escape" 0

# zirk.conf gives left to h: in the record a tap of h is a frame of left, the Left arrow
# nothing; --keys says so. P pauses: the grid and the panel (its clock included) stand
# still, the title says so, and P goes on.
mkdir -p "$work/.config/zirk"
printf '# mine\nleft = h\n' > "$work/.config/zirk/zirk.conf"
type_line "$zirk --keys > $work/keys"
wait_for 5 file_has "$work/keys" || fail "--keys printed nothing"
grep -q '^left       = h .*# zirk.conf line 2$' "$work/keys" || fail "--keys: $(cat "$work/keys")"
grep -q '^right      = Right .*# default$' "$work/keys" || fail "--keys: $(cat "$work/keys")"
start_game "$zirk --record $work/conf.keys 2> /dev/null"
wait_for 10 clock_running || fail "zirk.conf: no clock running in the panel"
step_mode_on
step_key Left
step_key x
step_key h
step_key x
step_mode_off
tm send-keys -t t p
wait_for 10 title_has 'Paused' || fail "P: no Paused in the title"
paused=$(tm capture-pane -p -e -t t)
tm send-keys -t t h
sleep 1
[ "$(tm capture-pane -p -e -t t)" = "$paused" ] || fail "P: the grid moved while paused"
tm send-keys -t t p
wait_for 10 title_lacks 'Paused' || fail "P again: still Paused"
wait_for 5 sh -c "[ \"\$(tmux -L $socket capture-pane -p -e -t t)\" != \"\$1\" ]" _ "$paused" || fail "P again: the game did not go on"
tm send-keys -t t Escape
expect_terminal_given_back "zirk.conf, P, Escape" 0
[[ $(left_frames "$work/conf.keys") =~ ^0+10+$ ]] ||
    fail "zirk.conf: the record is not one frame of left, h's: $(left_frames "$work/conf.keys" | head -c 200)"

# A bad line: one line naming the file and the line, status 2, and the terminal untouched.
printf 'left = h\nright = Lft\n' > "$work/.config/zirk/zirk.conf"
rm -f "$work/before" "$work/after" "$work/result"
type_line "stty -g > $work/before; $zirk 2> $work/stderr; echo \$? > $work/result; stty -g > $work/after"
wait_for 5 file_has "$work/after" || fail "bad zirk.conf: the shell did not come back"
[ "$(cat "$work/result")" = 2 ] || fail "bad zirk.conf: status $(cat "$work/result")"
[ "$(cat "$work/stderr")" = "zirk: $work/.config/zirk/zirk.conf line 2: unknown key \"Lft\"" ] ||
    fail "bad zirk.conf: $(cat "$work/stderr")"
cmp -s "$work/before" "$work/after" || fail "bad zirk.conf: terminal modes changed"
[ "$(modes)" = "0 1" ] || fail "bad zirk.conf: the screen changed"
rm -r "$work/.config"
echo "ok: zirk.conf, --keys, a bad line"

# One row short inside tmux: the notice says that tmux's status line takes it.
tm resize-window -t t -x 80 -y 49 2>/dev/null || tm resize-pane -t t -x 80 -y 49
start_game_small() {
    rm -f "$work/before" "$work/after" "$work/result"
    type_line "stty -g > $work/before"
    wait_for 5 file_has "$work/before" || fail "the shell did not answer"
    type_line "$1"
}
start_game_small "$zirk 2> /dev/null"
wait_for 10 pane_has "set -g status off" || fail "80 x 49 in tmux: no word about the status line"
tm send-keys -t t Escape
expect_terminal_given_back "80 x 49, Escape" 0
tm resize-window -t t -x 96 -y 50 2>/dev/null || tm resize-pane -t t -x 96 -y 50

# TERM, HUP and QUIT end the game, which finishes its output before it dies; the others
# give the terminal back at once.
for signal in TERM:143 HUP:129 QUIT:131 USR1:138 ALRM:142 XCPU:152 USR2:140; do
    name=${signal%:*}
    rm -f "$work/stderr"
    start_game "sh -c 'echo \$\$ > $work/pid; ulimit -c 0; exec $zirk' 2> $work/stderr"
    kill -"$name" "$(cat "$work/pid")"
    expect_terminal_given_back "SIG$name" "${signal#*:}"
    case $name in TERM | HUP | QUIT)
        grep -q "does not report key releases" "$work/stderr" || fail "SIG$name: the notice was cut: $(cat "$work/stderr")"
    esac
done

# Escape mid-game, recording: the report stays in the pane's scrollback, and the record
# ends with the Escape frame and a line break.
start_game "$zirk --record $work/game.keys 2> /dev/null"
wait_for 10 clock_running || fail "--record: no clock running in the panel"
tm send-keys -t t Escape
expect_terminal_given_back "--record, Escape" 0
pane_has "Medal COmbo:" || fail "Escape: no report in the pane"
head -1 "$work/game.keys" | grep -q '^# seed [0-9]*$' || fail "--record: no seed line: $(head -1 "$work/game.keys")"
[ "$(tail -c 4 "$work/game.keys" | tr '\n' '|')" = "esc|" ] || fail "--record: the record does not end with its Escape frame: $(tail -c 40 "$work/game.keys")"
tm send-keys -t t C-l

# Ctrl+Z gives the terminal back while stopped; fg takes it again and repaints.
start_game "$zirk 2> /dev/null"
tm send-keys -t t C-z
wait_for 10 shell_back || fail "Ctrl+Z: the terminal was not given back: $(modes)"
wait_for 5 pane_has "Stopped" || fail "Ctrl+Z: the game did not stop"
type_line "stty -g > $work/stopped"
wait_for 5 file_has "$work/stopped" || fail "Ctrl+Z: the shell did not answer"
cmp -s "$work/before" "$work/stopped" || fail "Ctrl+Z: modes while stopped differ"
type_line "fg"
wait_for 10 game_shown || fail "fg: the game did not come back"
tm send-keys -t t Escape
expect_terminal_given_back "Ctrl+Z, fg, Escape" 0

# SIGTTIN and SIGTTOU stop the game as Ctrl+Z does: the terminal given back while stopped.
stopped_lines() { tm capture-pane -p -t t -S - | grep -c "Stopped" || true; }
stopped_since() { [ "$(stopped_lines)" -gt "$1" ]; }
for name in TTIN TTOU; do
    start_game "sh -c 'echo \$\$ > $work/pid; exec $zirk' 2> /dev/null"
    stopped=$(stopped_lines)
    kill -"$name" "$(cat "$work/pid")"
    wait_for 10 shell_back || fail "SIG$name: the terminal was not given back: $(modes)"
    wait_for 5 stopped_since "$stopped" || fail "SIG$name: the game did not stop"
    rm -f "$work/stopped"
    type_line "stty -g > $work/stopped"
    wait_for 5 file_has "$work/stopped" || fail "SIG$name: the shell did not answer"
    cmp -s "$work/before" "$work/stopped" || fail "SIG$name: modes while stopped differ"
    type_line "fg"
    wait_for 10 game_shown || fail "SIG$name, fg: the game did not come back"
    tm send-keys -t t Escape
    expect_terminal_given_back "SIG$name, fg, Escape" 0
done
