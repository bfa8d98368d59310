#!/usr/bin/env bash
# The bash completion the build made (build/completion/demo), in bash: it completes the options,
# a folder for --capture-dir, GIF files and folders for --record, and key names after key.
#   completion.sh build/completion/demo
set -euo pipefail
completion=$(realpath "$1")
source "$(dirname "$0")/../harness.sh"
start_work "completion"
source "$completion"
mkdir "$work/clips"
touch "$work/run.gif" "$work/run.txt"
cd "$work"

# completes WORDS...: what the completion offers for the last word, sorted, on one line.
completes() {
    COMP_WORDS=(demo "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _demo_complete
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
    local want=$1 got
    shift
    got=$(completes "$@")
    [ "$got" = "$want" ] || fail "demo $* offers '$got', not '$want'"
}
expect "--scale --script" --sc
expect "--headless --help" --he
expect "clips" --capture-dir ""
expect "clips run.gif" --record ""
expect "clips run.gif run.txt" --headless --script ""
expect "pgdn pgup" --headless key pg
expect "kpenter" down kpe
echo "completion: options, folders, files by their ending and key names"
