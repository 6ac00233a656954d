#!/usr/bin/env bash
# Installs what is missing, then builds and runs the frame benchmark with each driver whose SDL is
# installed (SDL3's and SDL2's), each against a bare loop over the same SDL, on private Xvfbs with
# Mesa's software renderer. Usage: bench.sh [PART...], parts frames (with the latency and the
# pacing), sizes (the picture on 1280 x 720 to 3840 x 2160), soak (an hour's worth of frames) and
# desktops (frames a second at 3840 x 2160 under GNOME, KDE and sway); all four unless told. In a
# release's chroot: tools/test-release.sh RELEASE --bench [PART...].
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
parts=("$@")
[ $# -gt 0 ] || parts=(frames sizes soak desktops)
work=$(mktemp -d /tmp/tolvaren-bench.XXXXXX)
source tests/desktop/lib.sh
export XDG_RUNTIME_DIR=$work/runtime  # SDL 3 complains where a session has none (a chroot, a console)
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1), $(uname -sr)," \
    "$(. /etc/os-release; echo "$PRETTY_NAME")"

on_xvfb() { # on_xvfb SIZE COMMAND...
    start_xvfb "$1"
    "${@:2}"
    kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
}

for driver in sdl3 sdl2; do
    pkg-config --exists "$driver" || continue
    build=build-bench-$driver
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVAREN_BENCH=ON -DTOLVAREN_TESTS=OFF \
        -DTOLVAREN_DRIVER="$driver" >/dev/null
    cmake --build "$build" -j "$(nproc)" --target frame_bench >/dev/null
    echo
    echo "## The $driver driver, SDL $(pkg-config --modversion "$driver")"
    for part in "${parts[@]}"; do
        echo
        case $part in
        frames) on_xvfb 640x480 "$build/frame_bench" ;;
        sizes)
            echo "| path | CPU ms/frame paced | CPU ms/frame unpaced | fps paced | fps unpaced | p99 interval ms | missed at 60 Hz |"
            echo "|---|---|---|---|---|---|---|"
            on_xvfb 640x480 "$build/frame_bench" direct 640x480
            for size in 1280x720 1920x1080 2560x1440 3840x2160; do on_xvfb "$size" "$build/frame_bench" picture "$size"; done
            ;;
        soak) on_xvfb 640x480 "$build/frame_bench" soak ;;
        desktops)
            # The tests' build counts its frames; their harness starts each desktop on a 4K output.
            cmake -S . -B "$build" -DTOLVAREN_TESTS=ON >/dev/null
            cmake --build "$build" -j "$(nproc)" --target tolvaren_crash kwin_fake_input >/dev/null
            echo "| desktop, 3840 x 2160 | frames a second, counted over 4 s |"
            echo "|---|---|"
            for desktop in "mutter xwayland" "mutter wayland" "kwin xwayland" "sway xwayland"; do
                read -r compositor mode <<<"$desktop"
                counted=$(KWIN_FAKE_INPUT=$build/tests/kwin_fake_input bash tests/desktop/desktop_test.sh \
                    "$compositor" "$build/tests/tolvaren_crash" "$mode" 3840x2160 2>&1 | sed -n 's/^\(ok\|FAIL\): \(.*frames a second.*\)/\2/p' || true)
                echo "| $compositor, $mode | ${counted:-not counted: the desktop is not installed, or the window did not show} |"
            done
            ;;
        *) echo "unknown part $part: frames, sizes, soak or desktops"; exit 2 ;;
        esac
    done
done
