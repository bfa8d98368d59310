#!/usr/bin/env bash
# What a user installs and downloads, made from the build as `--target package` makes it:
# - cmake --install into a temporary prefix: the program runs from there (--version, a headless
#   run), needs no run path into the build, and has its manual page, completion, desktop entry
#   and icon, the DOS files and the site under share/sprite-demo/;
# - the Debian package: dpkg-deb reads it, its dependencies come from the shared libraries,
#   lintian finds nothing, and it installs into a root of its own (with the machine's package
#   list, so its dependencies count), runs demo --version and removes leaving nothing;
# - DEMO.ZIP: 8.3 names, README.TXT with CR LF, and DEMO.COM from it runs in DOSBox: its first
#   frame and, after "b", return code 0;
# - the source tarball carries the VERSION a build from it reads; SHA256SUMS checks out.
#   packages.sh BUILD_DIR frame_diff
set -euo pipefail
build=$(realpath "$1") frame_diff=$(realpath "$2")
source "$(dirname "$0")/../harness.sh"
start_work "packages"

# The downloads, made in the work folder: cpack with the build's configuration.
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/downloads" >cpack.log 2>&1) ||
    fail "cpack failed: $(tail -n 5 "$work/cpack.log")"
# The version the build names, read after cpack: cpack builds the build first, as the package
# target does, and a commit made since the build gives it a new version.
version=$(cat "$build/version/version.txt")
downloads=$work/downloads
(cd "$downloads" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check out"
# The UEFI build's files, where it made them.
uefi=()
if [ -f "$build/uefi/BOOTX64.EFI" ]; then
    uefi=(BOOTX64.EFI demo-usb.img)
else
    left_out "BOOTX64.EFI and demo-usb.img (no UEFI build)"
fi
for f in DEMO.ZIP demo.img demo.html "${uefi[@]}"; do
    grep -q "  $f\$" "$downloads/SHA256SUMS" || fail "SHA256SUMS leaves $f out"
done
echo "packages: the downloads and their SHA256SUMS"

# The install, run from its prefix.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"
for f in bin/demo share/man/man1/demo.1.gz share/bash-completion/completions/demo \
    share/applications/sprite-demo.desktop share/icons/hicolor/scalable/apps/sprite-demo.svg \
    share/doc/sprite-demo/copyright share/sprite-demo/dos/DEMO.COM \
    share/sprite-demo/dos/TEXTKIT.COM share/sprite-demo/dos/demo.img \
    share/sprite-demo/web/index.html share/sprite-demo/web/demo.js \
    share/sprite-demo/web/demo.wasm share/sprite-demo/web/demo.html \
    "${uefi[@]/#/share/sprite-demo/dos/}"; do
    [ -f "$prefix/$f" ] || fail "cmake --install left out $f"
done
[ "$("$prefix/bin/demo" --version)" = "demo $version" ] || fail "the installed demo says $("$prefix/bin/demo" --version)"
! readelf -d "$prefix/bin/demo" | grep -q -E 'RPATH|RUNPATH' || fail "the installed demo has a run path"
mkdir "$work/run"
printf '100 key d\n200 shot frame.png\n300 key b\n' >"$work/run/script.txt"
(cd "$work/run" && "$prefix/bin/demo" --headless --script script.txt >/dev/null) ||
    fail "the installed demo's headless run failed"
[ -s "$work/run/frame.png" ] || fail "the installed demo wrote no shot"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/demo.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
echo "packages: cmake --install puts everything under the prefix, and demo runs from there"

# The Debian package.
deb=$(ls "$downloads"/sprite-demo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng16 libgif libx11 libc6; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
dpkg-deb -c "$deb" >"$work/contents.txt" || fail "dpkg-deb cannot read the package"
grep -q ' ./usr/bin/demo$' "$work/contents.txt" || fail "the package holds no usr/bin/demo"
# lintian leaves a folder of its own in TMPDIR each run: the work folder takes it.
findings=$(TMPDIR="$work" lintian "$deb" 2>/dev/null) || fail "lintian failed: $findings"
[ -z "$findings" ] || fail "lintian: $findings"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --force-not-root --log=/dev/null)
"${dpkg[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || fail "the package did not install: $(cat "$work/dpkg.log")"
[ "$("$root/usr/bin/demo" --version)" = "demo $version" ] || fail "the packaged demo says $("$root/usr/bin/demo" --version)"
"${dpkg[@]}" --purge sprite-demo >>"$work/dpkg.log" 2>&1 || fail "the package did not remove: $(cat "$work/dpkg.log")"
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "removing the package left $left"
echo "packages: the Debian package is lintian clean, installs, runs demo --version and removes cleanly"

# The source tarball's VERSION, as a build from it reads it.
tarball=$(ls "$downloads"/sprite-demo-*.tar.gz)
mkdir "$work/source"
tar -xzf "$tarball" -C "$work/source" --strip-components=1
cmake -DSOURCE_DIR="$work/source" -DBASE=0.0.0 -DOUT="$work/source-version/version.txt" \
    -P "$work/source/cmake/version.cmake"
[ "$(cat "$work/source-version/version.txt")" = "${version%-dirty}" ] ||
    fail "a build from the tarball reads version $(cat "$work/source-version/version.txt")"
echo "packages: a build from the source tarball names version ${version%-dirty}"

# DEMO.ZIP, unpacked and run in DOSBox.
mkdir "$work/c" "$work/capture"
unzip -q "$downloads/DEMO.ZIP" -d "$work/c"
[ "$(ls "$work/c" | sort | tr '\n' ' ')" = "DEMO.COM README.TXT TEXTKIT.COM " ] ||
    fail "DEMO.ZIP holds $(ls "$work/c")"
cmp -s "$work/c/DEMO.COM" "$build/dos/DEMO.COM" || fail "DEMO.ZIP's DEMO.COM is not the build's"
[ "$(grep -c $'\r$' "$work/c/README.TXT")" -eq "$(wc -l <"$work/c/README.TXT")" ] ||
    fail "README.TXT has lines without CR LF"
grep -q "$version" "$work/c/README.TXT" || fail "README.TXT does not name version $version"
printf '50 shot want.png\n' >"$work/want.txt"
(cd "$work" && "$prefix/bin/demo" --headless --script want.txt >/dev/null) || [ $? -eq 124 ] ||
    fail "the expected frame was not made"
{
    dosbox_conf 10000 "$work/c" "$work/capture"
    printf '%s\n' "echo > STARTED.TXT" "DEMO.COM" "if not errorlevel 1 echo > DEMO0.TXT" "exit"
} >"$work/dosbox.conf"
start_xvfb 1024x768x24 -ardelay 60000
export DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11
typed_b_until_ended() {
    xdotool key b
    wait_until -t 2 test -f "$work/c/DEMO0.TXT"
}
run_in_dosbox() {
    rm -rf "$work/capture" "$work/c/STARTED.TXT" "$work/c/DEMO0.TXT" && mkdir "$work/capture"
    source "$(dirname "$0")/../dos/dosbox_capture.sh"
    start_dosbox
    wait_until test -f "$work/c/STARTED.TXT" || fail "DOSBox never ran its batch"
    wait_for_frame "$work/want.png"
    wait_until -t 20 -e 0 typed_b_until_ended ||
        fail "DEMO.COM from DEMO.ZIP did not end with return code 0"
    wait "$dosbox_pid" || true
}
# DOSBox 0.74 now and then aborts on a busy machine (tests/dos/dosbox_font.sh): a run it aborted
# (status 3) is made once more, and says so.
for attempt in 1 2; do
    (
        trap 'stop_process "${dosbox_pid:-}"' EXIT
        run_in_dosbox
    ) && status=0 || status=$?
    [ "$status" -eq 3 ] && [ "$attempt" -eq 1 ] || break
    echo "packages: once more, as DOSBox ended early" >&2
done
[ "$status" -eq 0 ] || exit "$status"
echo "packages: DEMO.COM from DEMO.ZIP runs in DOSBox and ends with return code 0 after b"
