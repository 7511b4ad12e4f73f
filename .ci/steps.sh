# Sourced by the CI scripts, from the project's root.
# step TITLE COMMAND...: says what starts, runs the command with its output shown and
# kept in build/ci-logs, then says how long it took. On failure it names the command and
# its exit status, repeats the end of its output, and stops the script.
ci_logs=$PWD/build/ci-logs
mkdir -p "$ci_logs"

step() {
    local title=$1
    shift
    local log
    log=$ci_logs/$(printf '%s' "$title" | tr -cs 'A-Za-z0-9+' '-').log
    echo "== $title"
    local started=$SECONDS status
    set +e
    "$@" </dev/null 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    if [ "$status" != 0 ]; then
        {
            echo "FAILED after $((SECONDS - started)) s: $title"
            echo "   command: $*"
            echo "   exit status: $status"
            echo "   the last 40 lines of its output ($log):"
            tail -n 40 "$log" | sed 's/^/   | /'
        } >&2
        exit 1
    fi
    echo "== $title: done in $((SECONDS - started)) s"
}
