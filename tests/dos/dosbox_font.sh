#!/usr/bin/env bash
# The virtual PC's fonts against DOSBox's, glyph for glyph:
# - the tables: make_font, given the DOSBox binary, finds its 8 x 8 and 8 x 16 fonts as it finds
#   the VGA BIOS's, and all 256 glyphs of both equal the build's (build/vga_font.cpp);
# - on the screen: GLYPHS.COM in DOSBox puts every code through the teletype, on the text screen
#   and in mode 13h, and each DOSBox capture (Ctrl+F5, an indexed PNG) equals the desktop build's
#   shot palette index by palette index (DOSBox draws text cells 8 dots wide: frame_diff leaves
#   out the ninth column of the shot's 9-dot cells). The text screen also holds a line of DOS write string
#   with TABs, which both show as spaces to the next multiple of 8 columns.
#   dosbox_font.sh DOS_BUILD_DIR build/glyphs frame_diff make_font build/vga_font.cpp
set -euo pipefail
dos=$(realpath "$1") glyphs=$(realpath "$2") frame_diff=$(realpath "$3") make_font=$(realpath "$4")
font=$(realpath "$5")
source "$(dirname "$0")/../harness.sh"
start_work "dosbox font"

# The tables, without the first line (which names the file they came from).
dosbox=$(command -v dosbox)
"$make_font" "$dosbox" "$work/dosbox_font.cpp" || fail "no VGA font tables found in $dosbox"
differ=$(diff <(tail -n +2 "$work/dosbox_font.cpp") <(tail -n +2 "$font") | grep '^>' || true)
[ -z "$differ" ] || fail "glyphs that differ from DOSBox's:"$'\n'"$differ"
echo "dosbox font: all 256 glyphs of the 8 x 8 and 8 x 16 fonts equal DOSBox's tables"

# The desktop build's screens: the codes and the TAB line in text mode, "g", mode 13h, "q".
mkdir -p "$work/want" "$work/c" "$work/capture"
printf '%s\n' "100 shot want/text.png" "200 key g" "300 shot want/graphics.png" \
    "400 key q" >"$work/script.txt"
(cd "$work" && "$glyphs" --headless --script script.txt >"$work/out.txt") ||
    fail "build/glyphs failed"

cp "$dos/GLYPHS.COM" "$work/c/"
{
    dosbox_conf 10000 "$work/c" "$work/capture"
    printf '%s\n' "echo > STARTED.TXT" "GLYPHS.COM" "if not errorlevel 1 echo > GLYPHS0.TXT" "exit"
} >"$work/dosbox.conf"

# No autorepeat: a key held while DOSBox is busy must not count twice.
start_xvfb 1024x768x24 -ardelay 60000
export DISPLAY=$xvfb_display
export SDL_VIDEODRIVER=x11 # without it SDL may draw in the terminal and still exit 0

# One run of GLYPHS.COM in DOSBox, compared screen by screen; status 3 when DOSBox itself ended
# abnormally (dosbox_ended).
run_in_dosbox() {
    rm -rf "$work/capture" "$work/c/STARTED.TXT" "$work/c/GLYPHS0.TXT" && mkdir "$work/capture"
    source "$(dirname "$0")/dosbox_capture.sh"
    start_dosbox
    # No capture before DOSBox runs the batch: one asked for before its first frame makes
    # DOSBox 0.74 abort (libpng: "Invalid IHDR data"), as a busy machine showed.
    wait_until test -f "$work/c/STARTED.TXT" || fail "DOSBox never ran its batch"

    # The text screen's 9 lines of codes and TABs; the cursor, which blinks, is on the line below.
    wait_for_frame "$work/want/text.png" 0 0 640 144
    echo "dosbox font: every code in the 8 x 16 font on the text screen, and the TAB stops, match"
    # GLYPHS.COM waits for "g", then "q", by name: a key DOSBox missed is typed again.
    xdotool key g
    retype=g wait_for_frame "$work/want/graphics.png"
    echo "dosbox font: every code in the 8 x 8 font in mode 13h matches"
    typed_q_until_ended() {
        xdotool key q
        wait_until -t 2 test -f "$work/c/GLYPHS0.TXT"
    }
    wait_until -t 20 -e 0 typed_q_until_ended || fail "GLYPHS.COM did not end with return code 0"
    wait "$dosbox_pid" || true
}
# DOSBox 0.74 now and then aborts on a busy machine (in its own event handling, or asked for a
# capture while it has no frame): a run it aborted is made once more, and says so. A DOSBox that
# ended normally, as when GLYPHS.COM returns early, fails at once.
for attempt in 1 2; do
    (
        trap 'stop_process "${dosbox_pid:-}"' EXIT
        run_in_dosbox
    ) && status=0 || status=$?
    [ "$status" -eq 3 ] && [ "$attempt" -eq 1 ] || exit "$status"
    echo "dosbox font: once more, as DOSBox ended abnormally" >&2
done
