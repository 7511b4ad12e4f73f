#!/usr/bin/env bash
# Usage: smoke.sh ZIRK_EXE WINDOWS_TESTS_EXE NATIVE_ZIRK_SIM
# The real zirk.exe under Wine on a terminal: a private tmux server for each run, one
# pane of exactly 80 by 50, no display. Also runs the backend's console checks, which
# need a console, and replays its records with the native zirk-sim. Wine must have been
# started with start-wine.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
zirk_exe=$(realpath "$1")
tests_exe=$(realpath "$2")
native_sim=$(realpath "$3")
work=$(mktemp -d)
# A server of its own for each run: a new server on a socket whose old server is still
# going away fails to start ("server exited unexpectedly").
sockets=()
socket=
cleanup() {
    for name in "${sockets[@]}"; do tmux -L "$name" kill-server 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
printf 'set -g status off\nset -g remain-on-exit on\n' >"$work/tmux.conf"

fail() {
    echo "smoke: $*" >&2
    if [ -f "$work/screen" ]; then sed 's/\x1b/\\e/g' "$work/screen" | head -12 >&2 || true; fi
    exit 1
}

# start NAME WINEDEBUG PROGRAM [ARGS...]: a fresh pane running the program; its exit
# status lands in $work/NAME.status and Wine's messages in $work/NAME.err.
start() {
    local name=$1 debug=$2
    shift 2
    socket=zirk-smoke-$$-$name
    sockets+=("$socket")
    tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x 80 -y 50 -s smoke \
        "$(printf '%q ' "$here/pane-run.sh" "$work/$name.status" "$work/$name.err" "$debug" "$@")"
    local size
    size=$(tmux -L "$socket" display -p -t smoke '#{pane_width}x#{pane_height}')
    [ "$size" = 80x50 ] || fail "pane is $size, not 80x50"
}

capture() { tmux -L "$socket" capture-pane -p -e -t smoke >"$work/screen"; }

# wait_status NAME SECONDS: the program's exit status, or a failure when it runs on.
wait_status() {
    local file=$work/$1.status
    local tenths=$(($2 * 10))
    while [ ! -f "$file" ] && [ $tenths -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    [ -f "$file" ] || fail "$1: still running after $2 s"
    cat "$file"
}

esc=$'\e'
background="${esc}[36m${esc}[40m░"                                  # attribute 0x03
background_default_black="${esc}[36m░"
frame_top="${esc}[97m${esc}[47m╔════════════════════╗"             # attribute 0x7F
frame_side="${esc}[97m${esc}[47m║${esc}[90m${esc}[40m░"             # 0x7F, then 0x08 inside

grep -q "^desktop ready" "$WINEPREFIX/start-logs/desktop" 2>/dev/null \
    || fail "Wine is not started: run tests/platform/windows/start-wine.sh first"

echo "smoke: zirk.exe --version, with no console"
said=$("$WINE" "$zirk_exe" --version </dev/null 2>/dev/null | tr -d '\r')
[[ "$said" =~ ^zirk\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "zirk.exe --version printed: $said"

echo "smoke: console checks of the backend on a real console"
start console -all "$tests_exe" --gtest_filter='ConsoleTest.*:ConsoleScreens.*:ConsoleCloseHold.*' \
    "--gtest_output=xml:Z:${work//\//\\}\\console.xml"
status=$(wait_status console 60)
[ -f "$work/console.xml" ] || fail "the console checks wrote no results"
if [ "$status" != 0 ]; then
    grep -A3 '<failure' "$work/console.xml" >&2 || true
    fail "console checks failed (status $status)"
fi
if grep -q 'result="skipped"' "$work/console.xml"; then fail "console checks found no console"; fi

# poll_status NAME SECONDS: the exit status, or nothing while it still runs.
poll_status() {
    local file=$work/$1.status tenths=$(($2 * 10))
    while [ ! -f "$file" ] && [ $tenths -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    cat "$file" 2>/dev/null || true
}

# wait_for_well WHAT: until the well's frame is on screen, or a failure after 15 s.
wait_for_well() {
    local tenths=150
    until capture && grep -qF "╔" "$work/screen"; do
        [ $tenths -gt 0 ] || fail "$1: no well frame on screen within 15 s"
        sleep 0.1
        tenths=$((tenths - 1))
    done
}

# escape_ends NAME WHAT: Escape, sent once, ends the program with status 0 within 20 s.
escape_ends() {
    # Escape is the last byte of its write, as Wine's console needs.
    tmux -L "$socket" send-keys -t smoke Escape
    status=$(poll_status "$1" 20)
    [ -n "$status" ] || fail "$2: Escape did not end the game within 20 s"
    [ "$status" = 0 ] || fail "$2: exit status $status"
}

echo "smoke: first frame, then Escape"
start escape -all "$zirk_exe"
wait_for_well zirk.exe
# Wine writes only the attribute bits that changed, so black may stay the pane's default.
first_row=$(sed -n 1p "$work/screen")
[[ "$first_row" == "$background"* || "$first_row" == "$background_default_black"* ]] \
    || fail "first row does not start with the cyan-on-black background"
sed -n 7p "$work/screen" | grep -qF "░░$frame_top" || fail "no white-on-grey well frame on row 6"
sed -n 8p "$work/screen" | grep -qF "░░$frame_side" \
    || fail "no well side with the dark grey interior on row 7"
escape_ends escape zirk.exe
capture
if grep -qE "░|║|╔" "$work/screen"; then fail "the game's screen stayed after Escape"; fi

echo "smoke: zirk.cmd without conhost.exe starts the game in the console it runs in"
# Wine's conhost.exe takes no program to run, so only this branch can be run here; the
# folder's name has a space, as unpacked folders often do.
launcher_dir="$work/unpacked zirk"
mkdir -p "$launcher_dir"
cp "$zirk_exe" "$launcher_dir/zirk.exe"
sed 's/$/\r/' "$here/../../../packaging/windows/zirk.cmd" >"$launcher_dir/zirk.cmd"
# Wine quotes a command line's arguments as C programs read them, not as cmd does: the
# hidden conhost.exe and the quoted path go in a batch file of their own.
printf '@set "SystemRoot=C:\\none"\r\n@call "Z:%s\\zirk.cmd"\r\n' "${launcher_dir//\//\\}" \
    >"$work/no-conhost.cmd"
start launcher -all cmd /c "Z:${work//\//\\}\\no-conhost.cmd"
wait_for_well zirk.cmd
escape_ends launcher zirk.cmd

echo "smoke: left alone, the game tops out and reports"
# Relay tracing of MessageBoxW alone shows the report's call; without a display the box
# returns at once.
"$WINE" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBoxW /f >/dev/null
start topout -all,+relay "$zirk_exe"
status=$(wait_status topout 90)
[ "$status" = 0 ] || fail "top-out: exit status $status"
grep -F 'Call user32.MessageBoxW(00000000,' "$work/topout.err" | grep -F 'L"Grade:\t\t' \
    | grep -qF 'L"ZIRK Game Over",00001040)' || fail "no report box with the game's caption and style"
boxes=$(grep -cF 'Call user32.MessageBoxW(' "$work/topout.err" || true)
[ "$boxes" = 1 ] || fail "$boxes message boxes, not the report alone: the 80 by 50 window got a notice"

# box_shows NAME REPORT: the one box of run NAME shows the report text, as Wine's relay
# trace writes a string (tabs and line breaks as \t and \n).
box_shows() {
    local text
    text=$(sed 's/\t/\\t/g' "$2" | awk 'NR > 1 { printf "\\n" } { printf "%s", $0 }')
    [ "$(grep -cF 'Call user32.MessageBoxW(' "$work/$1.err" || true)" = 1 ] || fail "$1: not one box"
    grep -F 'Call user32.MessageBoxW(00000000,' "$work/$1.err" \
        | grep -qF "L\"$text\"," || fail "$1: the box does not show zirk-sim's report"
}

echo "smoke: --record to a file of a wide name, left alone to the top-out"
record="$work/rekord ü記.keys"
start record -all,+relay "$zirk_exe" --record "$record"
status=$(wait_status record 90)
[ "$status" = 0 ] || fail "record: exit status $status"
[ -f "$record" ] || fail "record: no file under its wide name"
head -1 "$record" | grep -qE '^# seed [0-9]+$' || fail "record: no seed line"
[ "$(tail -c 1 "$record" | od -An -c | tr -d ' ')" = '\n' ] || fail "record: no final line break"
"$native_sim" "$record" --dump state,report >"$work/record.sim"
grep -qF '"ended":"gameover"' "$work/record.sim" || fail "record: zirk-sim does not end it with the top-out"
"$native_sim" "$record" --dump report >"$work/record.report"
box_shows record "$work/record.report"

echo "smoke: --replay of a record in the terminal build's form, to its top-out"
fixture=$here/recorded-seed7.keys
start replay -all,+relay "$zirk_exe" --replay "$fixture"
status=$(wait_status replay 90)
[ "$status" = 0 ] || fail "replay: exit status $status"
"$native_sim" "$fixture" --dump report >"$work/replay.report"
box_shows replay "$work/replay.report"

echo "smoke: --record ended by Escape, then its replay ends at that frame by itself"
escaped="$work/escaped.keys"
start record-escape -all "$zirk_exe" --record "$escaped"
wait_for_well "record then Escape"
escape_ends record-escape "record then Escape"
tail -1 "$escaped" | grep -qE '(^| )esc$' || fail "record then Escape: the record does not end with esc"
"$native_sim" "$escaped" --dump state | grep -qF '"ended":"escape"' \
    || fail "record then Escape: zirk-sim does not end it by Escape"
start replay-escape -all,+relay "$zirk_exe" --replay "$escaped"
status=$(wait_status replay-escape 30)
[ "$status" = 0 ] || fail "replay of an Escape: exit status $status"
if grep -qF 'Call user32.MessageBoxW(' "$work/replay-escape.err"; then fail "replay of an Escape showed a box"; fi

echo "smoke: the keyboard steers a replay: Space pauses it, Escape ends it"
start replay-keys -all,+relay "$zirk_exe" --replay "$fixture"
wait_for_well "replay keys"
tmux -L "$socket" send-keys -t smoke Space
sleep 1
capture
cp "$work/screen" "$work/held"
sleep 1
capture
cmp -s "$work/held" "$work/screen" || fail "replay keys: the replay ran on while paused"
escape_ends replay-keys "replay keys"
if grep -qF 'Call user32.MessageBoxW(' "$work/replay-keys.err"; then fail "replay keys: a box after Escape"; fi

echo "smoke: instant taps of Left (key down and up at once) are a frame of left each"
start taps -all "$zirk_exe" --record "$work/taps.keys"
wait_for_well "taps"
for _ in 1 2 3; do
    tmux -L "$socket" send-keys -t smoke Left
    sleep 0.3
done
escape_ends taps "taps"
# The record's frames as 1 where Left (bit 0x10) is down: three lone frames.
left_frames=$(grep -v '^#' "$work/taps.keys" | tr ' ' '\n' | while read -r token; do
    [[ $token =~ ^([0-9a-fA-F]{2})(\*([0-9]+))?$ ]] || continue
    for ((n = ${BASH_REMATCH[3]:-1}; n > 0; n--)); do echo -n $(((16#${BASH_REMATCH[1]} & 0x10) != 0)); done
done)
[[ $left_frames =~ ^0+10+10+10+$ ]] || fail "taps: not three lone frames of left: $(head -c 120 <<<"$left_frames")"

echo "smoke: a record ended by SIGTERM, which Wine ends without a console event, keeps all but its last second"
start record-term -all "$zirk_exe" --record "$work/term.keys" --practice visible,from=300
wait_for_well "record then SIGTERM"
sleep 4
game=$(pgrep -P "$(tmux -L "$socket" display -p -t smoke '#{pane_pid}')" | head -1)
[ -n "$game" ] || fail "record then SIGTERM: no game process in the pane"
kill -TERM "$game"
[ -n "$(poll_status record-term 20)" ] || fail "record then SIGTERM: the game did not end within 20 s"
head -1 "$work/term.keys" | grep -qE '^# seed [0-9]+, practice visible from 300$' \
    || fail "record then SIGTERM: no practice seed line: $(head -c 80 "$work/term.keys")"
frames=$("$native_sim" "$work/term.keys" | sed -E 's/^\{"frames":([0-9]+),.*/\1/')
# Four seconds of play at least after the well came up: at most the last one may be lost,
# and one more is slack for a loaded machine.
[ "$frames" -ge 120 ] || fail "record then SIGTERM: only $frames frames kept of 4 s and more"

echo "smoke: a record that cannot be written is named whole in the title at once, and the game goes on"
start record-full -all "$zirk_exe" --record /dev/full --practice from=500
wait_for_well "record to /dev/full"
title=
for ((tenths = 0; tenths < 30; tenths++)); do
    title=$(tmux -L "$socket" display -p -t smoke '#{pane_title}')
    [[ "$title" == *'the record "/dev/full" cannot be written'* ]] && break
    sleep 0.1
done
# The reason is the system's own words for a full disk, the same in the title and at the end.
reason='Disk full'
[[ "$title" == *"PRACTICE from 500 - the record \"/dev/full\" cannot be written: $reason; the game goes on unrecorded" ]] \
    || fail "record to /dev/full: the title says: $title"
tmux -L "$socket" send-keys -t smoke Escape
status=$(poll_status record-full 20)
[ "$status" = 1 ] || fail "record to /dev/full: exit status $status, not 1"
grep -qF "zirk: the record \"/dev/full\" could not be written whole: $reason" "$work/record-full.err" \
    || fail "record to /dev/full: said $(cat "$work/record-full.err")"

echo "smoke: bad files get zirk-sim's line and status 2, with no console"
printf '# seed 1\n00 10*3 zz\n' >"$work/bad.keys"
printf '# seed abc\n00\n' >"$work/damaged.keys"
for args in "--replay|$work/bad.keys" "--replay|$work/damaged.keys" "--replay|$work/missing.keys" \
    "--record|$work/no folder/x.keys"; do
    option=${args%%|*}
    file=${args#*|}
    status=0
    "$WINE" "$zirk_exe" "$option" "$file" </dev/null >"$work/bad.out" 2>"$work/bad.err" || status=$?
    [ "$status" = 2 ] || fail "$option $file: status $status, not 2"
    [ "$(wc -l <"$work/bad.err")" = 1 ] || fail "$option $file: not one line: $(cat "$work/bad.err")"
    if [ "$option" = --replay ]; then
        "$native_sim" "$file" >/dev/null 2>"$work/sim.err" || true
        [ "$(tr -d '\r' <"$work/bad.err")" = "$(sed 's/^zirk-sim: /zirk: /' "$work/sim.err")" ] \
            || fail "$option $file: said $(cat "$work/bad.err"), zirk-sim $(cat "$work/sim.err")"
    fi
done
echo "smoke: passed"
