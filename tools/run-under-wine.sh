#!/bin/sh
# Runs a Windows program under Wine for the Windows test suite (the build's emulator).
# Wine under load now and then fails to start the program at all: its loader says
# "ShellExecuteEx failed: Internal error." before a single line of the program ran. Only that
# start is tried again, up to three times; a program that ran, whatever it printed or however it
# ended, is never run twice.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
attempt=1
while :; do
    wine "$@" >"$out" 2>"$err"
    status=$?
    if [ "$attempt" -lt 3 ] && [ "$status" -ne 0 ] && [ ! -s "$out" ] &&
        grep -q '^ShellExecuteEx failed: Internal error' "$err"; then
        attempt=$((attempt + 1))
        sleep 0.2
        continue
    fi
    cat "$out"
    cat "$err" >&2
    exit "$status"
done
