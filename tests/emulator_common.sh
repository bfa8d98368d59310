# Sourced by the emulator tests after tests/harness.sh: the keys every emulator test types and
# the desktop build's expected frames for them.

# The keys, typed one at a time (tests/replay_keys.txt, which the browser test reads too).
mapfile -t keys < <(grep -v -e '^#' -e '^$' "$(dirname "${BASH_SOURCE[0]}")/replay_keys.txt")

# Writes want/0.png .. want/N.png in the work folder with the desktop build (its path given):
# each key 200 ms apart, each frame shot 150 ms after its key, when the pass that acts on the
# key has shown it.
make_expected_frames() {
    mkdir -p "$work/want"
    {
        echo "50 shot want/0.png"
        for i in "${!keys[@]}"; do
            echo "$((200 * i + 100)) key ${keys[$i]}"
            echo "$((200 * i + 250)) shot want/$((i + 1)).png"
        done
    } >"$work/script.txt"
    local status
    (cd "$work" && "$1" --headless --script script.txt) && status=0 || status=$?
    [ "$status" -eq 124 ] || fail "headless run ended with $status"
}
