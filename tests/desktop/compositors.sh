# The desktops users run, each through Xwayland and natively, headless on Mesa's software renderer
# (sway and labwc in wlroots.sh): each case starts its compositor and sets how the program's input
# goes in (`input`), how the compositor's own picture is taken (`screen`) and how the window is seen
# (`shown_by`); then on_desktop makes the checks every desktop passes. Sourced by desktop_test.sh.

on_desktop() {
    # On an output wider than 1920 the compositor's cast of it lags by seconds on two cores: there
    # the picture's shape and frame rate are checked, and up to 2560 the hands by the view alone.
    local w h x y large= huge=
    read -r w h x y < <(output_geometry "${program_output:-1}")
    [ "${w:-0}" -le 1920 ] || large=yes
    [ "${w:-0}" -le 2560 ] || huge=yes
    ! declare -F other_outputs >/dev/null || other_outputs before
    # The desktop's focus, where the compositor's own pointer is: on the first output unless told
    # (focus_output).
    read -r w h x y < <(output_geometry "${focus_output:-1}")
    ! declare -F place_pointer >/dev/null || place_pointer $((x + w / 2)) $((y + h / 2))
    # An X client's first frame turns by where X's pointer stands: at the middle of the output the
    # program foresees, not at all. That is the focused one unless X's pointer is elsewhere
    # (pointer_output).
    [ -z "${pointer_output:-}" ] || read -r w h x y < <(output_geometry "$pointer_output")
    [ "${SDL_VIDEODRIVER:-}" = wayland ] || cursor_start="$((x + w / 2)) $((y + h / 2))"
    TOLVAREN_FRAMES=${TOLVAREN_COUNTED:+$work/frames} TOLVAREN_VIEW=$work/view start_program "$program"
    [ -z "${find_program:-}" ] || find_program_output
    picture start
    ! declare -F other_outputs >/dev/null || { other_outputs running; expect_others_kept running; }
    expect_start_view start
    expect_centred start
    expect_shape_kept start
    expect_frame_rate
    ! declare -F check_identity >/dev/null || check_identity
    # New devices announce themselves first; SDL 3 turns relative mode on once the pointer has
    # entered the window, which a headless seat's first motion does.
    # Under sdl2-compat on mutter 50 the lock could still be on its way after one nudge (one start in
    # three lost the first measured motion): a second nudge comes once the focus is there.
    # With key_first the seat's pointer appears only after a key, as a mouse plugged in or waking.
    [ -z "${key_first:-}" ] || { tap Shift_L; sleep 0.5; }
    # Where the desktop shows the window on another output than its own pointer's (GNOME keeps it
    # where X's pointer was), the compositor's pointer must reach it first, as a user's hand takes it.
    [ "$input" != remote ] || [ "${program_output:-1}" = "${focus_output:-1}" ] || reach_the_program
    [ "$input" = wtype ] || { move 1 0; move -1 0; }
    [ "$input" != remote ] || tap Shift_L
    sleep 0.5
    [ "$input" = wtype ] || { move 1 0; move -1 0; }
    sleep 0.5
    [ -n "$large" ] || on_desktop_motions
    # The view tells, without a picture; but at 3840 x 2160 the compositor draws on the same two
    # cores, and GNOME 43 handed on 0.1 to 0.45 degree less of a quick hand there.
    [ -z "$large" ] || [ -n "$huge" ] || [ "$input" = wtype ] || expect_hands
    ! declare -F while_running >/dev/null || while_running
    tap Escape
    expect_ending Escape 0
    for _ in 1 2 3 4 5; do sleep 0.5; picture after && [ "$(green_count after)" -eq 0 ] && break; done
    check "the program's pixels after it ended" 0 "$(green_count after)"
    start_program "$program"
    kill -TERM "$program_pid"
    expect_ending SIGTERM 0
}

output_geometry() { # output_geometry N: W H X Y in the X screen's positions, of the Nth output by name
    # (HEADLESS-1, Meta-0, ...)
    xrandr --listmonitors | awk 'NR > 1 {print $4, $3}' | sort | sed -n "$1p" | awk -F'[ /x+]' '{print $2, $4, $6, $7}'
}
find_program_output() { # the HEADLESS output that shows the scene becomes picture_output
    local n
    for n in 1 2 3; do
        picture_output=HEADLESS-$n
        picture "found-on-$n" 2>/dev/null && [ "$(colour_at "found-on-$n" 320 330)" = green ] && break
    done
    echo "the program is on $picture_output"
}
reach_the_program() { # the compositor's pointer from the focused output's middle just over the
    # program's edge, which turns the view a little: the start's picture is taken anew
    local fw fh fx fy pw ph px py cx cy dx dy steps
    read -r fw fh fx fy < <(output_geometry "$focus_output")
    read -r pw ph px py < <(output_geometry "$program_output")
    cx=$((fx + fw / 2)) cy=$((fy + fh / 2))
    dx=$(($(clamp "$cx" $((px + 5)) $((px + pw - 6))) - cx)) dy=$(($(clamp "$cy" $((py + 5)) $((py + ph - 6))) - cy))
    steps=$(((${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 10 + 1))  # 10 px a motion, 200 a second
    remote moves "$steps" "$(awk "BEGIN {print $dx / $steps}")" "$(awk "BEGIN {print $dy / $steps}")" 5000
    sleep 0.5
    picture start
}
clamp() { echo $(($1 < $2 ? $2 : $1 > $3 ? $3 : $1)); }  # clamp VALUE LOW HIGH

expect_others_kept() { # expect_others_kept NAME: the other outputs' pictures as they were before
    local before name
    for before in "$work"/other-*-before.png; do
        [ -e "$before" ] || continue
        name=${before#*other-}
        check "pixels changed on ${name%-before.png} while the program runs" 0 \
            "$(compare -metric AE "$before" "${before%before.png}$1.png" null: 2>&1 | cut -d' ' -f1)"
    done
}

on_desktop_motions() {
    if [ "$input" != wtype ]; then  # a headless seat has no pointer for a tool to move
        move 40 0; sleep 0.3; picture right
        move 0 -40; sleep 0.3; picture up
        # 2 degrees move the triangle 320 tan(2) / tan(hfov / 2) = 20 px, the floor's edge 20 rows
        expect_near "40 px right turns the view 2 degrees right" -20 $(($(green_centre right) - $(green_centre start)))
        expect_near "40 px up tilts the view 2 degrees down" -20 $(($(horizon up) - $(horizon right)))
    fi
    [ "$input" = wtype ] || expect_hands
    ! declare -F check_layout >/dev/null || check_layout
    picture before-walk
    hold Up 0.25
    sleep 0.3; picture walked
    [ "$(green_count walked)" -gt "$(green_count before-walk)" ] || fail "Up did not bring the triangle closer"
}

# Every pixel of motion turns the view 0.05 degree however a hand moves the mouse, judged by the
# view the tests' build presents (within 0.05 degree of the whole turn): each hand right and up,
# then left and down; half pixels too, where the compositor's own input takes them.
expect_hands() {
    local kind sign count step apart yaw pitch turned tilted view
    view=$(settled_view)
    for kind in slow gaming flick ${fine_motions:+fine}; do
        read -r count step apart < <(hand_motions "$kind")
        for sign in 1 -1; do
            read -r yaw pitch <<<"$view"
            hand "$kind" "$sign" $((-sign))
            view=$(settled_view)
            read -r turned tilted < <(awk -v y="$yaw" -v p="$pitch" '{printf "%.3f %.3f\n", y - $1, $2 - p}' <<<"$view")
            awk -v t="$turned" -v d="$tilted" -v e="$(awk "BEGIN {print $sign * $count * $step * 0.05}")" \
                'BEGIN {exit !(t - e <= 0.0501 && e - t <= 0.0501 && d - e <= 0.0501 && e - d <= 0.0501)}' &&
                echo "ok: $kind hand $([ "$sign" = 1 ] && echo right and up || echo left and down): $turned right, $tilted down" ||
                fail "$kind hand $([ "$sign" = 1 ] && echo right and up || echo left and down): turned $turned right and $tilted down, not $(awk "BEGIN {print $sign * $count * $step * 0.05}")"
        done
    done
}

settled_view() { # the view once it has not changed for 0.3 s (a compositor under load hands motion on late), within 5 s
    local before now
    now=$(cat "$work/view")
    for _ in $(seq 16); do
        sleep 0.3
        before=$now now=$(cat "$work/view")
        [ "$now" != "$before" ] || break
    done
    echo "$now"
}

# picture NAME: the compositor's own picture in NAME-output.png, and the program's in NAME.png
screen= picture_output=HEADLESS-1
picture() {
    case $screen in
    grim) grim -o "$picture_output" -t png "$work/$1-output.png" ;;
    cast) cast_frame "$work/$1-output.png" ;;
    kwin) "$here/kwin_screenshot.py" "$work/$1-output.png" ;;
    xwindow) xwd -silent -id "$(program_window)" | convert xwd:- "$work/$1-output.png" ;;
    esac && as_picture "$1"
}

as_picture() { # as_picture NAME: the program's picture, the largest 4:3 middle of the output, at 640 x 480
    local w h
    read -r w h < <(identify -format '%w %h\n' "$work/$1-output.png")
    if [ $((w * 3)) -gt $((h * 4)) ]; then w=$(((h * 4 + 1) / 3)); else h=$(((w * 3 + 2) / 4)); fi
    convert "$work/$1-output.png" -alpha off -gravity center -crop "${w}x${h}+0+0" +repage -filter point \
        -resize '640x480!' "$work/$1.png"
}

expect_shape_kept() { # expect_shape_kept NAME: on the compositor's own picture, the triangle as wide as
    # high and in the middle, and black bars where the output is of another shape than 4:3
    local raw=$work/$1-output.png w h box bw bh bx
    read -r w h < <(identify -format '%w %h\n' "$raw")
    box=$(convert "$raw" "${scene_colours[@]}" -fill black +opaque '#00FF00' -format '%@' info:)
    IFS='x+' read -r bw bh bx _ <<<"$box"
    awk "BEGIN {exit !($bw / $bh >= 0.96 && $bw / $bh <= 1.04)}" && echo "ok: triangle ${bw} x ${bh} on $w x $h" ||
        fail "the triangle is ${bw} x ${bh} on $w x $h: its shape is not kept"
    local off=$((2 * bx + bw - w))
    [ "${off#-}" -le $((w / 50)) ] || fail "triangle off the output's middle: columns $bx to $((bx + bw)) of $w"
    if [ $((w * 3)) -gt $((h * 4)) ]; then
        check "bars at the sides" blackblack "$(colour_at "$1-output" 2 $((h / 2)))$(colour_at "$1-output" $((w - 3)) $((h / 2)))"
    elif [ $((w * 3)) -lt $((h * 4)) ]; then
        check "bars above and below" blackblack "$(colour_at "$1-output" $((w / 2)) 2)$(colour_at "$1-output" $((w / 2)) $((h - 3)))"
    fi
}

expect_frame_rate() { # where the tests' build counts its frames: at least 54 a second at 60 Hz (nine in ten), over 4 s
    # (up to twice more after a slower count: the compositor's cast shares the two cores, and GNOME
    # 48 and 50 at 3840 x 2160 counted 40 to 43 now and then over builds that kept 54 to 59 otherwise)
    [ -s "$work/frames" ] || return 0
    local before after counted=
    for _ in 1 2 3; do
        before=$(cat "$work/frames"); sleep 4; after=$(cat "$work/frames")
        counted="$counted $(((after - before) / 4))"
        [ $((after - before)) -lt 216 ] || break
    done
    [ $((after - before)) -ge 216 ] && echo "ok: $(((after - before) / 4)) frames a second (counted:$counted)" ||
        fail "$(((after - before) / 4)) frames a second (counted:$counted): the picture does not keep up with the display"
}

expect_near() { # expect_near WHAT EXPECTED ACTUAL: within 3
    local off=$(($3 - $2))
    if [ "${off#-}" -le 3 ]; then echo "ok: $1 ($3 px)"; else fail "$1: expected $2 px, got $3"; fi
}

# A compositor that will not run as root runs as an unprivileged user: "${as_user[@]}" COMMAND.
as_user=()
unprivileged_user() {
    [ "$(id -u)" -eq 0 ] || return 0
    as_user=(setpriv --reuid=tolvaren-test --regid=tolvaren-test --init-groups --)
    # The X sockets' folder as root makes it: made by that user's Xwayland, no root server could use it.
    [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
    id tolvaren-test >/dev/null 2>&1 || useradd --system --no-create-home tolvaren-test
}

runtime_dir() { # a private XDG_RUNTIME_DIR that the compositor's user owns
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/tolvaren-runtime.XXXXXX)
    export XDG_RUNTIME_DIR
    [ ${#as_user[@]} -eq 0 ] || chown tolvaren-test: "$XDG_RUNTIME_DIR"
    at_exit 'rm -rf "$XDG_RUNTIME_DIR"'
}

# A compositor that runs the checks as its session (mutter, KWin): this script's CASE-session case,
# whose verdict comes back through a file.
run_session() { # run_session CASE MODE COMMAND...: the compositor, started with $work/session.sh
    local name=$1 mode=$2
    shift 2
    runtime_dir
    printf '#!/bin/bash\nexec bash %q %q %q %q %q\n' "$0" "$name-session" "$program" "$mode" "$work/session.status" \
        >"$work/session.sh"
    chmod +x "$work/session.sh"
    echo 1 >"$work/session.status"
    "$@" >"$work/$name.log" 2>&1 <&- &
    session_pid=$!
    # A compositor may outlive its D-Bus session, and mutter does not heed SIGTERM.
    at_exit 'kill -KILL $(pgrep -P "$session_pid") "$session_pid" 2>/dev/null; wait "$session_pid" 2>/dev/null'
    wait "$session_pid"
    cat "$work/session.status.out" 2>/dev/null
    [ "$(cat "$work/session.status")" != 77 ] || exit 77
    [ "$(cat "$work/session.status")" = 0 ] || fail "in $name's session (its log: $work/$name.log)"
}

in_session() { # in_session STATUS_FILE MODE HELPER...: inside the session, input through a helper that
    # answers each command ("move DX DY", "key CODE 1|0") with "done"
    status_file=$1 remote_calls=0 input=remote shown_by=picture fine_motions=yes
    [ "$2" != wayland ] || export SDL_VIDEODRIVER=wayland cursor_start=none
    shift 2
    exec >"$status_file.out" 2>&1
    mkfifo "$work/remote.in"
    "$@" <"$work/remote.in" >"$work/remote.out" 2>&1 &
    remote_pid=$!
    exec 3>"$work/remote.in"
    at_exit 'exec 3>&-; kill "$remote_pid" 2>/dev/null; echo "$failures" >"$status_file"'
}
answered() { [ "$(grep -c done "$work/remote.out")" -ge "$remote_calls" ]; }
remote() { echo "$*" >&3; remote_calls=$((remote_calls + 1)); wait_for 5 answered; }

case_mutter() { # mutter PROGRAM xwayland|wayland WxH[,WxH...] [key-first|focus-second|pointer-second]: on
    # virtual monitors, side by side, the program on the first, or with mutter's own pointer and X's
    # on different outputs (wlroots.sh's focus_and_pointer); the checks run in its session
    [ "${5:-}" != key-first ] || export key_first=yes
    export outputs_option=${5:-}
    local monitors=() size
    for size in ${4//,/ }; do monitors+=(--virtual-monitor "$size"); done
    run_session mutter "$3" env GSETTINGS_BACKEND=memory dbus-run-session -- mutter --headless \
        "${monitors[@]}" --wayland-display tolvaren-mutter -- "$work/session.sh"
}

case_mutter_session() { # run by mutter with DISPLAY and WAYLAND_DISPLAY set: input and pictures through
    # its remote-desktop and screen-cast services, pictures read from PipeWire
    declare -gA key_code=([Up]=0xff52 [Escape]=0xff1b [Shift_L]=0xffe1)  # X keysyms
    pipewire >"$work/pipewire.log" 2>&1 &
    pipewire_pid=$!
    wait_for 5 test -S "$XDG_RUNTIME_DIR/pipewire-0"
    wireplumber >"$work/wireplumber.log" 2>&1 &
    wireplumber_pid=$!
    focus_and_pointer "${outputs_option:-}" keeps-x-place
    in_session "$4" "$3" "$here/mutter_remote.py" "Meta-$((program_output - 1))"
    place_pointer() { remote move -30000 -30000; remote move "$1" "$2"; }  # mutter's own pointer
    cast_pid=
    at_exit 'kill $cast_pid "$wireplumber_pid" "$pipewire_pid" 2>/dev/null'
    wait_for 15 grep -q . "$work/remote.out"
    node=$(head -1 "$work/remote.out")
    [ "$node" != none ] || { fail "no screen cast: $(cat "$work/remote.out")"; exit 1; }
    # The cast, five frames a second while the screen changes. A still screen sends no frames. An
    # output wider than 1920 is cast at half its size: a picture of 4K takes the cast too long.
    mkdir "$work/cast"
    local w h half=
    read -r w h _ < <(output_geometry "$program_output")
    [ "$w" -le 1920 ] || half="videoscale method=nearest-neighbour ! video/x-raw,width=$((w / 2)),height=$((h / 2)) !"
    gst-launch-1.0 -q pipewiresrc path="$node" ! videorate ! video/x-raw,framerate=5/1 ! $half videoconvert ! \
        pngenc compression-level=0 ! multifilesink location="$work/cast/%06d.png" max-files=10 &
    cast_pid=$!
    screen=cast
    on_desktop
}

frame_after() { [ "$(ls "$work/cast" | tail -3 | head -1)" \> "$1" ]; }  # and one more begun
cast_frame() { # cast_frame FILE: a frame that began after it was asked for; the pointer nudged for one
    local asked
    asked=$(ls "$work/cast" | tail -1)
    wait_for 3 frame_after "$asked" || { move 1 0; move -1 0; move 1 0; move -1 0; wait_for 3 frame_after "$asked"; } ||
        return 1
    cp "$work/cast/$(ls "$work/cast" | tail -2 | head -1)" "$1"
}

case_kwin() { # kwin PROGRAM xwayland|wayland WxH[@SCALE][,WxH...]: on virtual outputs of the first's size
    # (in logical pixels) and scale, the program on the first; the checks run in its session
    # The packaged binary carries a file capability that a container without it cannot execute: a
    # copy, under its own name, can run.
    mkdir "$work/bin" "$work/config"
    cp /usr/bin/kwin_wayland "$work/bin/kwin_wayland"
    printf '[Plugins]\nscreenshotEnabled=true\n' >"$work/config/kwinrc"
    printf '[Layout]\nLayoutList=ru\nUse=true\n' >"$work/config/kxkbrc"  # a keyboard without Latin letters
    local size=${4%%,*} scale=1
    [[ "$size" != *@* ]] || { scale=${size#*@}; size=${size%@*}; }
    # OpenGL compositing (Mesa's software renderer), which the screenshot service needs.
    run_session kwin "$3" env XDG_CONFIG_HOME="$work/config" KWIN_COMPOSE=O2 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 dbus-run-session -- "$work/bin/kwin_wayland" --virtual \
        --width "${size%x*}" --height "${size#*x}" --scale "$scale" --output-count "$(($(tr -cd , <<<"$4" | wc -c) + 1))" --xwayland \
        --socket tolvaren-kwin --exit-with-session "$work/session.sh"
}

case_kwin_session() { # run by KWin with DISPLAY and WAYLAND_DISPLAY set: input through its fake-input
    # protocol (the tests' build of a client for it), pictures from its screenshot service
    declare -gA key_code=([Up]=103 [Escape]=1 [Shift_L]=42 [A_position]=30)  # evdev codes
    check_layout() { # on the Russian keyboard the key where A would be jumps, as on Windows
        picture before-jump
        hold A_position 0.7
        picture jumped
        [ "$(horizon jumped)" -gt $(($(horizon before-jump) + 20)) ] && echo "ok: ru: the key in the A position jumps" ||
            fail "ru: the key in the A position did not jump"
        sleep 0.8
    }
    in_session "$4" "$3" "$KWIN_FAKE_INPUT"
    wait_for 10 grep -q ready "$work/remote.out" || { fail "no fake input: $(cat "$work/remote.out")"; exit 1; }
    screen=kwin
    # KWin 6 composites with OpenGL only on a GPU's render node, and takes screenshots only then.
    local kwin version
    version=$(dpkg-query -W -f='${Version}' kwin-wayland | sed 's/^[0-9]*://; s/[-+~].*//') kwin="KWin $version"
    screenshot() { "$here/kwin_screenshot.py" "$work/probe-output.png" 2>"$work/screenshot.err"; }
    if [ "${version%%.*}" -ge 6 ] && ! wait_for 5 screenshot; then
        grep -qE 'UnknownObject|Cancelled' "$work/screenshot.err" ||
            { fail "no screenshot: $(tail -1 "$work/screenshot.err")"; exit 1; }
        if [ "$3" = wayland ]; then
            echo "SKIP: $kwin takes no screenshot without OpenGL compositing, which it has only on a GPU"
            failures=77
            exit
        fi
        echo "$kwin takes no screenshot here: the pictures are the X window's own"
        screen=xwindow
    fi
    on_desktop
}
