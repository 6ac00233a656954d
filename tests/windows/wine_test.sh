#!/usr/bin/env bash
# Runs the Windows build under Wine on a private Xvfb and checks what the screen shows.
# Usage: wine_test.sh CASE PROGRAM.EXE WINEPREFIX. Exit 0 passed, 1 failed, 77 skipped.
# smoke runs with the desktop at 100 % (96 DPI), scaled at 200 % (192 DPI), as Windows' display
# settings set it.
set -u
command -v wine >/dev/null || { echo "SKIP: windows.$1: Wine is not installed (not packaged in this release)"; exit 77; }
case_name=$1
program=$2
export WINEPREFIX=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tolvaren-wine.XXXXXX)
source "$here/../desktop/lib.sh"
export WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=fixme-all
at_exit 'wineserver -k 2>/dev/null'

dpi=96
[ "$case_name" = scaled ] && dpi=192
[ "$case_name" = prefix ] ||
    { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1; wineserver -w; }

case $case_name in
prefix)
    start_xvfb 640x480
    rm -rf "$WINEPREFIX"
    wineboot -i >"$work/wineboot.log" 2>&1
    wineserver -w
    [ -d "$WINEPREFIX/drive_c/windows" ] || fail "no Wine prefix in $WINEPREFIX"
    ;;
smoke | scaled)
    start_xvfb 640x480
    start_program wine "$program"
    sleep 2  # a view that turns by itself has run away by then
    expect_scene start
    expect_centred start
    # The first view as the program draws it under Xvfb (the front page's screenshot).
    differing=$(compare -metric AE "$work/start.png" "$here/../../packaging/screenshot.png" null: 2>&1)
    echo "pixels that differ from the reference at $dpi DPI: $differing"
    [ "${differing%.*}" -le 300 ] 2>/dev/null || fail "the first view differs from the reference in $differing pixels"
    move 40 0
    sleep 0.3; shot right
    check "cursor put back" "320 240" "$(pointer)"
    move 0 -40
    sleep 0.3; shot up
    # At 0.05 degree a pixel, 40 px turns 2 degrees: 20 px of picture near its middle.
    turned=$(($(green_centre right) - $(green_centre start)))
    tilted=$(($(horizon up) - $(horizon right)))
    echo "40 px right moves the triangle $turned px, 40 px up the horizon $tilted px (20 px is 2 degrees)"
    [ "$turned" -ge -23 ] && [ "$turned" -le -17 ] || fail "40 px right moved the triangle $turned px, not about -20"
    [ "$tilted" -ge -23 ] && [ "$tilted" -le -17 ] || fail "40 px up moved the horizon $tilted px, not about -20"
    hold Up 0.25
    sleep 0.2; shot walked
    echo "green pixels: before the step $(green_count up), after it $(green_count walked)"
    [ "$(green_count walked)" -gt "$(green_count up)" ] || fail "Up did not bring the triangle closer"
    hold Escape 0.3
    finish_program
    check "exit code" 0 "$exit_code"
    ;;
no-mode)
    start_xvfb 1024x768
    WINEDEBUG=fixme-all,+debugstr wine "$program" >"$work/stdout" 2>"$work/stderr"
    check "exit code" 1 "$?"
    grep -q 'tolvaren: cannot switch the display to 640 x 480' "$work/stderr" ||
        fail "no reason written to the debugger: $(grep -i tolvaren "$work/stderr")"
    check "screen size" 1024x768 "$(screen_size)"
    ;;
*)
    echo "unknown case $case_name"; exit 2 ;;
esac

[ "$failures" -eq 0 ]
