#!/usr/bin/env bash
# Usage: pane-run.sh STATUS_FILE STDERR_FILE WINEDEBUG PROGRAM [ARGS...]
# Runs a Windows program under Wine on this pane's terminal, writes its exit status to
# STATUS_FILE, then keeps the pane open so the screen it left behind can be captured.
source "$(dirname "$0")/wine-env.sh"
status_file=$1
stderr_file=$2
export WINEDEBUG=$3
shift 3
"$WINE" "$@" 2>"$stderr_file"
echo $? >"$status_file.tmp"
mv "$status_file.tmp" "$status_file"
exec sleep 3600
