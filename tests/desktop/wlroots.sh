# The desktops on wlroots, sway and labwc, through Xwayland and natively with one output or several,
# and monitors plugged in and out while the program runs; the checks are compositors.sh's. Sourced
# by desktop_test.sh.

case_sway() { # sway PROGRAM xwayland|wayland OUTPUT[,OUTPUT...] [hotplug|focus-second|pointer-second], each
    # output WxH[@SCALE][+X+Y]: the program on the first; with hotplug, outputs come and go while it
    # runs; with focus-second sway's focus is on the second output and X's pointer on the first, where
    # sway shows the program; with pointer-second the reverse
    unprivileged_user
    runtime_dir
    local output n=0 size scale place
    : >"$work/sway.config"
    for output in ${4//,/ }; do
        n=$((n + 1)) size=${output%%[@+]*} scale=1 place=
        [[ "$output" != *@* ]] || { scale=${output#*@}; scale=${scale%%+*}; }
        [[ "$output" != *+* ]] || { place=${output#*+}; place="pos ${place/+/ }"; }
        printf 'output HEADLESS-%s mode %s scale %s %s\n' "$n" "$size" "$scale" "$place" >>"$work/sway.config"
    done
    printf 'xwayland force\n' >>"$work/sway.config"
    chmod 755 "$work"
    "${as_user[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=$n WLR_LIBINPUT_NO_DEVICES=1 \
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" sway -d -c "$work/sway.config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    # wlroots 0.15 (sway 1.7) can leave a fork of sway waiting for an Xwayland that went away
    at_exit 'kill $(pgrep -f "^Xwayland $DISPLAY ") "$sway_pid" 2>/dev/null; wait "$sway_pid" 2>/dev/null
        pkill -KILL -f "^sway -d -c $work/sway.config"'
    wait_for 10 grep -q 'Starting Xwayland on' "$work/sway.log" || { fail "sway did not start: $(tail -3 "$work/sway.log")"; exit 1; }
    export WAYLAND_DISPLAY=wayland-1 SWAYSOCK DISPLAY
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
    DISPLAY=$(sed -n 's/.*Starting Xwayland on \(:[0-9]*\).*/\1/p' "$work/sway.log" | head -1)
    focus_and_pointer "${5:-}"
    swaymsg focus output HEADLESS-$focus_output >/dev/null
    other_outputs() { # other_outputs NAME: each other output's picture
        local n
        for ((n = 1; n <= $(grep -c '^output' "$work/sway.config"); n++)); do
            [ "$n" = "$program_output" ] || grim -o HEADLESS-$n "$work/other-HEADLESS-$n-$1.png"
        done
    }
    screen=grim
    check_identity() { # the desktop entry's ID, as sway tells it: the app_id natively, the X11 class through Xwayland
        check "the window's identity" org.tolvaren.Tolvaren "$(swaymsg -t get_tree | python3 -c '
import json, sys
def windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)
for node in windows(json.load(sys.stdin)):
    if node.get("name") == "TOLVAREN":
        print(node.get("app_id") or node.get("window_properties", {}).get("class"))')"
    }
    [ "${5:-}" != hotplug ] || while_running() { # monitors plugged in and out, then the program's own
        local n   # SDL asks after each output as it changes: one gone meanwhile refused the question
        for n in 3 4 5; do swaymsg create_output >/dev/null; sleep 0.2; swaymsg output HEADLESS-$n disable >/dev/null; done
        swaymsg create_output >/dev/null
        swaymsg output HEADLESS-2 disable >/dev/null
        sleep 1; picture others-changed
        check "the picture on its output after others came and went" green "$(colour_at others-changed 320 330)"
        swaymsg output HEADLESS-1 disable >/dev/null
        sleep 1; picture_output=$(window_output); picture moved
        check "the picture on an output that remains ($picture_output)" green "$(colour_at moved 320 330)"
        kill -0 "$program_pid" || fail "the program ended as its output went away"
    }
    window_output() { # sway 1.7 disables no headless output: the window then stays where it was
        swaymsg -t get_tree | python3 -c '
import json, sys
def find(node, output=None):
    output = node["name"] if node["type"] == "output" else output
    if node.get("name") == "TOLVAREN":
        print(output)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        find(child, output)
find(json.load(sys.stdin))'
    }
    # Through Xwayland the program's X client, and natively the tests' reading of the outputs
    wait_for 10 "${as_user[@]}" xhost +si:localuser:root >/dev/null || { fail "Xwayland did not start on $DISPLAY"; exit 1; }
    if [ "$3" = wayland ]; then
        export SDL_VIDEODRIVER=wayland cursor_start=none
        shown_by=sway input=wtype
    fi
    on_desktop
}

# focus_and_pointer [focus-second|pointer-second] [keeps-x-place]: the desktop's focus on the first
# output and X's pointer there too; or the focus on the second and X's pointer on the first; or the
# reverse. The program is on the focused output, or with keeps-x-place (mutter: a new X
# window stays on the output it asked for) on the one it foresees by X's pointer.
focus_and_pointer() {
    focus_output=1 pointer_output=
    case $1 in
    focus-second) focus_output=2 pointer_output=1 ;;
    pointer-second) pointer_output=2 ;;
    esac
    program_output=$focus_output
    [ "${2:-}" != keeps-x-place ] || program_output=${pointer_output:-$focus_output}
    picture_output=HEADLESS-$program_output
}

case_labwc() { # labwc PROGRAM xwayland|wayland OUTPUT[,OUTPUT...] [focus-second|pointer-second], each
    # WxH[+X+Y]: the program on the first, or with labwc's own pointer and X's on different outputs
    command -v labwc >/dev/null || { echo "SKIP: labwc is not packaged in this release"; exit 77; }
    unprivileged_user
    runtime_dir
    local outputs=(${4//,/ }) output n=0 arrange=()
    mkdir "$work/labwc"
    chmod 755 "$work"
    "${as_user[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=${#outputs[@]} \
        WLR_LIBINPUT_NO_DEVICES=1 XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" labwc -C "$work/labwc" \
        -s "sh -c 'echo \$WAYLAND_DISPLAY \$DISPLAY >$XDG_RUNTIME_DIR/labwc.env'" >"$work/labwc.log" 2>&1 &
    labwc_pid=$!
    at_exit 'kill $(pgrep -f "^Xwayland $DISPLAY ") "$labwc_pid" 2>/dev/null; wait "$labwc_pid" 2>/dev/null'
    wait_for 10 test -s "$XDG_RUNTIME_DIR/labwc.env" || { fail "labwc did not start: $(tail -3 "$work/labwc.log")"; exit 1; }
    export WAYLAND_DISPLAY DISPLAY
    read -r WAYLAND_DISPLAY DISPLAY <"$XDG_RUNTIME_DIR/labwc.env"
    for output in "${outputs[@]}"; do  # labwc leaves the outputs' modes and places to wlr-randr
        n=$((n + 1))
        arrange+=(--output "HEADLESS-$n" --custom-mode "${output%%+*}")
        [[ "$output" != *+* ]] || { output=${output#*+}; arrange+=(--pos "${output/+/,}"); }
    done
    wlr-randr "${arrange[@]}" || fail "wlr-randr could not arrange the outputs"
    wait_for 10 "${as_user[@]}" xhost +si:localuser:root >/dev/null || { fail "Xwayland did not start on $DISPLAY"; exit 1; }
    screen=grim
    focus_and_pointer "${5:-}"
    # labwc 0.8 shows a new X window where its own pointer is, 0.20 where the window asked to be (the
    # output the program foresees by X's pointer): the picture is looked for on each
    find_program=yes
    place_pointer() { # place_pointer X Y: the compositor's own pointer, through a virtual pointer
        wlrctl pointer move -30000 -30000 && wlrctl pointer move "$1" "$2"
    }
    if [ "$3" = wayland ]; then
        export SDL_VIDEODRIVER=wayland cursor_start=none
        shown_by=picture input=wtype
    fi
    on_desktop
}
