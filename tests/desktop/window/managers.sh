#!/usr/bin/env bash
# The window under a real window manager (openbox) on Xvfb, under one that ends while the window
# is open, under one started while the window covers the screen by itself, and under none:
# Alt+Enter and F11 go fullscreen and come back to 960 x 720 every time, and no picture is ever
# shown at a size or origin it was not drawn for (picture_watch); the window keeps between
# 320 x 240 and the screen's size whatever it is asked to be.
set -euo pipefail
demo=$(realpath "$1") picture_watch=$(realpath "$2")
source "$(dirname "$0")/../../harness.sh"
start_work "window managers"
start_xvfb 1280x1024x24 -noreset
export DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11

# The window manager's check: the root names a window that names itself the same way.
checked_window() { xprop "$@" _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p'; }
wm_runs() {
    local id
    id=$(checked_window -root)
    [ -n "$id" ] && [ "$(checked_window -id "$id")" = "$id" ]
}
# Openbox with its own settings only (none of the user's), up once it has run its start-up
# command: it sets its check before it manages windows.
start_openbox() {
    rm -f "$work/openbox_up"
    XDG_CONFIG_HOME=$work/config openbox --sm-disable --startup "touch $work/openbox_up" \
        >>"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wait_until test -e "$work/openbox_up" && wm_runs ||
        fail "openbox did not start: $(cat "$work/openbox.log")"
}
stop_openbox() {
    kill "$wm_pid"
    wait_until not_running "$wm_pid" || fail "openbox did not end"
    wait "$wm_pid" || true
    # What this test is about: openbox leaves its check on the root, naming a window now gone.
    [ -n "$(checked_window -root)" ] && ! wm_runs || fail "openbox left no stale check behind"
}

# Window managers come and go, and focus with them.
focus() { timeout 20 xdotool windowfocus --sync "$wid" || fail "the window took no focus"; }
geometry_is() { [ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = "$1" ]; }
# SIZE WHAT COMMAND...: COMMAND takes the window to SIZE, showing the whole picture there, and
# nothing else is shown on the way.
changes_to() {
    local size=$1 what=$2 watch
    shift 2
    "$picture_watch" "$wid" 0000aa "$size" >"$work/watch" 2>&1 &
    watch=$!
    wait_until grep -q '^watching$' "$work/watch" || fail "$what: picture_watch did not start"
    focus
    "$@"
    wait "$watch" || fail "$what: $* did not show the whole picture at $size: $(cat "$work/watch")"
}
switch_to() { changes_to "$2" "$3" xdotool key "$1"; }  # KEY SIZE WHAT
resized_to() { changes_to "$3" "$4" xdotool windowsize "$wid" "$1" "$2"; }  # W H SIZE WHAT

start_openbox
"$demo" --trace "$work/trace" 2>"$work/err" &
pid=$!
wait_until grep -q ' show$' "$work/trace" || fail "no frame shown"
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^demo' | tail -1) ||
    fail "no window appeared"
focus
wait_until geometry_is 960x720 || fail "the window did not open at 960x720"
xdotool key c  # a blue background, so that a misplaced picture shows
wait_until grep -q ' key 2E63$' "$work/trace" || fail "c was not typed"

# Under openbox.
switch_to alt+Return 1280x1024 "openbox: fullscreen"
switch_to F11 960x720 "openbox: back"
resized_to 100 100 320x240 "openbox, too small"
resized_to 16000 12000 1280x1024 "openbox, too large"
resized_to 960 720 960x720 "openbox, its own size again"

# Openbox ends with the window fullscreen: Alt+Enter still switches, now by the window itself.
switch_to alt+Return 1280x1024 "openbox: fullscreen again"
stop_openbox
switch_to alt+Return 960x720 "openbox gone: back"
switch_to alt+Return 1280x1024 "openbox gone: fullscreen"

# Openbox starts while the window covers the screen: the first Alt+Enter comes back.
start_openbox
switch_to alt+Return 960x720 "openbox started in fullscreen: back"
switch_to F11 1280x1024 "openbox started in fullscreen: fullscreen"
switch_to F11 960x720 "openbox started in fullscreen: back again"
stop_openbox

# No window manager to keep the limits: the window keeps them itself.
resized_to 100 100 320x240 "no window manager, too small"
resized_to 1 1 320x240 "no window manager, 1 x 1"
resized_to 16000 12000 1280x1024 "no window manager, too large"
resized_to 960 720 960x720 "no window manager, its own size again"
switch_to F11 1280x1024 "no window manager: fullscreen"
switch_to F11 960x720 "no window manager: back"

focus
xdotool key b
wait_until not_running "$pid" || fail "b did not end the program"
wait "$pid" || fail "the program ended with status $?: $(cat "$work/err")"
echo "window managers: ok"
