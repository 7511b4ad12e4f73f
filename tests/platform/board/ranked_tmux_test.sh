#!/usr/bin/env bash
# The terminal game on a real rankings board: a board on a free loopback port with its own
# SQLite file, a name taken, a ranked game played in tmux and ended with Escape, the board's
# answer in the lines after the report, then the same game's record on the board. A board
# that cannot be reached keeps the next game pending for zirk --submit pending.
set -euo pipefail
zirk=$1
board=$2
export LC_ALL=C.UTF-8
# Each game in a tmux server of its own: a new session on a server that is going away fails.
games=0
socket="zirk-board-test-$$-0"
work=$(mktemp -d)
board_pid=

tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server 2>/dev/null || true
    [ -n "$board_pid" ] && kill "$board_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- pane:"
    tm capture-pane -p -t t 2>/dev/null || true
    [ -f "$work/err" ] && { echo "--- standard error:"; cat "$work/err"; }
    exit 1
}
wait_for() {  # seconds, then a command that must succeed
    local tries=$(($1 * 20))
    shift
    for ((i = 0; i < tries; i++)); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    return 1
}
# The panel's clock, the row under TIME: it runs once the game is past its intro, and a game
# past its intro is kept.
panel_clock() { tm capture-pane -p -t t | LC_ALL=C awk 'previous ~ /^ TIME/ { print substr($0, 1, 16); exit } { previous = $0 }'; }
clock_running() { local clock; clock=$(panel_clock); [[ "$clock" =~ [0-9][0-9]:[0-9][0-9]:[0-9][0-9] ]] && [[ ! "$clock" =~ 00:00:00 ]]; }
pane_has() { tm capture-pane -p -t t | grep -qF -- "$1"; }
game_shown() { pane_has "╔════════════════════╗"; }
ended() { [ -f "$work/status" ]; }
# What the game printed after it gave the terminal back (the reports and the lines after).
after_game() { tm capture-pane -p -t t -S -200; }
start_ranked() {
    rm -f "$work/status" "$work/err"
    tm kill-server 2>/dev/null || true
    games=$((games + 1))
    socket="zirk-board-test-$$-$games"
    tm new-session -d -s t -x 96 -y 50 \
        "ZIRK_DATA_DIR='$ZIRK_DATA_DIR' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' '$zirk' --ranked 2>'$work/err'; echo \$? >'$work/status'; sleep 60"
    wait_for 10 game_shown || fail "no game shown"
    # A first start may open on the screen that shows the keys: Enter starts the game.
    if pane_has "Enter" && ! pane_has "LEVEL"; then tm send-keys -t t Enter; fi
}

start_board() {
    rm -f "$work/board.out"
    "$board" --listen 127.0.0.1:0 --database "sqlite:$work/board.db" --verifiers 2 >"$work/board.out" 2>"$work/board.err" &
    board_pid=$!
    wait_for 10 grep -qs "listening on" "$work/board.out" || fail "the board did not start: $(cat "$work/board.err")"
    url=$(sed -n 's/^zirk-board: listening on //p' "$work/board.out")
}

export ZIRK_DATA_DIR="$work/data" XDG_CONFIG_HOME="$work/config"
start_board
"$zirk" --board "$url" --join "Ann Lee" >"$work/join" || fail "--join: $(cat "$work/join")"
grep -qF "as Ann Lee" "$work/join" || fail "--join said: $(cat "$work/join")"
[ "$(stat -c %a "$ZIRK_DATA_DIR/board-keys.txt")" = 600 ] || fail "the key file is not 0600"
"$zirk" --board "$url" --join "Ann Lee" 2>"$work/again" && fail "a second --join was taken"

# zirk.conf names the board: --ranked alone is enough.
mkdir -p "$XDG_CONFIG_HOME/zirk"
echo "board = $url" >"$XDG_CONFIG_HOME/zirk/zirk.conf"
play_ranked() {  # plays a ranked game for a few seconds, then Escape
    start_ranked
    wait_for 30 clock_running || fail "the game's clock does not run"
    tm send-keys -t t Left
    tm send-keys -t t Escape
    wait_for 30 ended || fail "the ranked game did not end"
}
play_ranked
after_game | grep -qF "Ranked: place 1 on main at $url" || fail "no rank after the game"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"

# The board ranks the very bytes the game kept.
kept=$(ls "$ZIRK_DATA_DIR/games/" | tail -1)
id=$(sha256sum <"$ZIRK_DATA_DIR/games/$kept" | cut -d' ' -f1)
curl -sf "$url/api/games/$id/record" | cmp -s - "$ZIRK_DATA_DIR/games/$kept" || fail "the board's record is not the kept game"
curl -sf "$url/api/boards/main" | grep -qF '"player":"Ann Lee"' || fail "the board does not list the player"

# A board gone away: the game is kept and waits; back again, --submit pending sends it.
kill "$board_pid"
wait "$board_pid" 2>/dev/null || true
board_pid=
port=${url##*:}
# The ticket is taken while the board is up; it goes away during the game.
start_board_on() {
    rm -f "$work/board.out"
    "$board" --listen "127.0.0.1:$port" --database "sqlite:$work/board.db" --verifiers 2 >"$work/board.out" 2>"$work/board.err" &
    board_pid=$!
    wait_for 10 grep -qs "listening on" "$work/board.out" || fail "the board did not start again: $(cat "$work/board.err")"
}
start_board_on
start_ranked
wait_for 30 clock_running || fail "the second game's clock does not run"
kill "$board_pid"; wait "$board_pid" 2>/dev/null || true; board_pid=
tm send-keys -t t Escape
wait_for 60 ended || fail "the second ranked game did not end"
after_game | grep -qF "zirk --submit pending sends it" || fail "the unsent game was not said to wait"
grep -qc . "$ZIRK_DATA_DIR/board-pending.txt" >/dev/null || fail "nothing pending"
start_board_on
"$zirk" --submit pending >"$work/pending" 2>&1 || fail "--submit pending: $(cat "$work/pending")"
grep -qF "Ranked: place 1 on main" "$work/pending" || fail "--submit pending said: $(cat "$work/pending")"
[ ! -s "$ZIRK_DATA_DIR/board-pending.txt" ] || fail "the sent game is still pending"
"$zirk" --submit pending >"$work/pending" 2>&1
grep -qF "no game waits" "$work/pending" || fail "a second --submit pending said: $(cat "$work/pending")"

# A kept game sent unranked; the same game again is the same game on the board.
"$zirk" --submit last >"$work/last" 2>&1 || fail "--submit last: $(cat "$work/last")"
grep -qF "(unranked)" "$work/last" || fail "--submit last said: $(cat "$work/last")"
echo "ranked games on a real board: all passed"
