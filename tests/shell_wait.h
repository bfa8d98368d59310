// The bounded wait of the tests that run the programs through a shell (system()).
#pragma once

// The shell function wait_for COND: waits (at most 20 s) until the shell condition COND holds;
// when it never does, it says so on stderr, kills the run in $pid (if set) and ends the shell
// with status 98, which no case expects. Put it before the commands, followed by "; ".
inline constexpr const char* shell_wait_for =
    "wait_for() { n=0; until eval \"$1\"; do n=$((n+1)); [ $n -lt 2000 ] ||"
    " { echo \"wait_for: never $1\" >&2; [ -z \"${pid:-}\" ] || kill -KILL $pid;"
    " exit 98; }; sleep 0.01; done; }";
