#!/usr/bin/env bash
# The cost of holding a finished image at one size, side by side: `orvane /s`
# on plain X11 (Xvfb), under XWayland (weston's), and natively under weston
# and under sway, each compositor on its own Xvfb with one output. CPU seconds
# per wall second of the program and, apart, of the display server(s) behind
# it (Xvfb; the compositor, and XWayland when it is in the way). Prints FIGURE
# lines and a table; judges nothing but that each run kept going.
# Usage: cost_figures.sh ORVANE     CPU_SECS=10, SIZE=1280x720
#   ORVANE_OTHER=PATH  also runs that build of the program natively under
#   weston (for comparing a present path), labelled "other".

ORVANE=${1:?usage: cost_figures.sh ORVANE}
CPU_SECS=${CPU_SECS:-10}
SIZE=${SIZE:-1280x720}
W=${SIZE%x*} H=${SIZE#*x}
. "$(dirname "${BASH_SOURCE[0]}")/../xvfb/begin.sh" xwininfo
. "$(dirname "${BASH_SOURCE[0]}")/compositors.sh"

CFG=$XH_DIR/held
mkdir -p "$CFG"
printf '[Screen Saver.Orvane]\nRate=38\nDelay=1000\n' >"$CFG/control.ini"
chmod 755 "$CFG"; chmod 644 "$CFG/control.ini"
rows=()


# measure LABEL SERVER...: the program "o" and the given servers (xh names,
# "xvfb" or pids) over CPU_SECS, after the first image is done.
measure() {
    local label=$1 out cpu server=0 line
    shift
    if ! xh_wait_line o '^READY' 20; then
        xh_fail "$label: no first frame ($(xh_err o | tail -n 1))"; xh_stop o 2; return
    fi
    sleep 3
    if ! out=$(xh_cpu "$CPU_SECS" o "$@"); then xh_fail "$label kept running"; xh_stop o 2; return; fi
    cpu=$(awk 'NR == 1 {print $2}' <<<"$out")
    server=$(awk 'NR > 1 {s += $2} END {printf "%.3f", s}' <<<"$out")
    echo "FIGURE cpu_$label $cpu"
    echo "FIGURE server_cpu_$label $server"
    rows+=("$label|$cpu|$server")
    xh_ok "$label ran ${CPU_SECS} s"
    xh_stop o 2
}

xh_group "plain X11, $SIZE"
if xh_start_x "$W" "$H"; then
    xh_mouse_move $((W / 2)) $((H / 2))
    xh_run o env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$CFG" ORVANE_READY_FD=1 "$ORVANE" /s
    measure x11 xvfb
    xh_stop_x
fi

xh_group "XWayland under weston, $SIZE"
if xh_start_x "$W" "$H"; then
    WL_RUNTIME=$XH_DIR/runtime-xw; user_dir "$WL_RUNTIME"
    xh_run weston env XDG_RUNTIME_DIR="$WL_RUNTIME" weston --backend=x11-backend.so --use-pixman \
        --width="$W" --height="$H" --xwayland --socket=orvane-xw --idle-time=0
    if xh_wait_line -e weston 'xserver listening on display :[0-9]+' 15; then
        xwd=:${XH_LINE##*:}
        timeout 15 xdpyinfo -display "$xwd" >/dev/null 2>&1
        sleep 1
        xh_mouse_move $((W / 2)) $((H / 2))
        xh_run o env DISPLAY="$xwd" XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$CFG" \
            ORVANE_READY_FD=1 "$ORVANE" /s
        xh_pid weston
        xwayland=$(pgrep -x -P "$XH_PID" Xwayland | head -n 1)
        measure xwayland weston ${xwayland:+"$xwayland"} xvfb
    else
        xh_skip "XWayland: weston did not start here"
    fi
    xh_stop weston 3
    xh_stop_x
fi

# native NAME LABEL PROGRAM: the program as the compositor's client.
native() {
    xh_mouse_move $((W / 2)) $((H / 2))
    xh_run o "${WL_AS[@]}" SDL_VIDEODRIVER=wayland ORVANE_CONFIG_DIR="$CFG" ORVANE_READY_FD=1 "$3" /s
    measure "$2" "$1" xvfb
}

xh_group "native under weston, $SIZE"
if xh_start_x "$W" "$H"; then
    if start_weston weston "$W" "$H" 1; then
        native weston native_weston "$ORVANE"
        [ -n "${ORVANE_OTHER:-}" ] && native weston native_weston_other "$ORVANE_OTHER"
    else
        xh_skip "weston did not start here ($WL_WHY)"
    fi
    xh_stop weston 3
    xh_stop_x
fi

xh_group "native under sway, $SIZE"
if command -v sway >/dev/null && xh_start_x "$W" "$H"; then
    if start_sway sway "$W" "$H" 1; then
        native sway native_sway "$ORVANE"
    else
        xh_skip "sway did not start here ($WL_WHY)"
    fi
    xh_stop sway 3
    xh_stop_x
fi

echo
echo "| $SIZE, image held | orvane CPU s/s | display servers CPU s/s |"
echo "|---|---|---|"
for row in "${rows[@]}"; do echo "| ${row//|/ | } |"; done
echo
xh_summary
