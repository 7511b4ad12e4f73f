# Sourced by the tmux tests: a tmux server of their own on the socket $socket, its pane "t"
# read and typed into, and $work removed with the server on exit. Set both first.
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- pane:"
    tm capture-pane -p -t t 2>/dev/null || true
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

modes() { tm display -p -t t '#{alternate_on} #{cursor_flag}'; }
pane_has() { tm capture-pane -p -t t | grep -qF -- "$1"; }
game_shown() { [ "$(modes)" = "1 0" ] && pane_has "╔════════════════════╗"; }
shell_back() { [ "$(modes)" = "0 1" ]; }
type_line() {
    tm send-keys -t t -l "$1"
    tm send-keys -t t Enter
}
