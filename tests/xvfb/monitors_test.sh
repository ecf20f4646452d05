#!/usr/bin/env bash
# `orvane /s` over two monitors of different sizes side by side (RandR
# monitors on a private Xvfb: 1024x768 primary on the left, 800x600 on the
# right, tops aligned): the corner that keeps it from starting is the right
# monitor's, and the password prompt is centred on the primary monitor.
# Usage: monitors_test.sh ORVANE STORE_PASSWORD
# Ends with "N passed, N failed"; exits 1 if anything failed, and skips (exit 0)
# when Xvfb, xdotool, import or xrandr is missing.

ORVANE=${1:?usage: monitors_test.sh ORVANE STORE_PASSWORD}
STORE=${2:?usage: monitors_test.sh ORVANE STORE_PASSWORD}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xrandr
W=1824 H=768
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
export XDG_RUNTIME_DIR=$RUNTIME
DISPLAY=$XH_DISPLAY xrandr --setmonitor '*left' 1024/270x768/203+0+0 screen >/dev/null &&
    DISPLAY=$XH_DISPLAY xrandr --setmonitor right 800/211x600/158+1024+0 none >/dev/null
xh_check "two monitors" eval '[ "$(DISPLAY=$XH_DISPLAY xrandr --listmonitors | head -n 1)" = "Monitors: 2" ]'
PLAIN=$XH_DIR/plain; mkdir -p "$PLAIN"
PW=$XH_DIR/pw; mkdir -p "$PW"
printf '[Screen Saver.Orvane]\nPWProtected=1\n' >"$PW/control.ini"
ORVANE_CONFIG_DIR=$PW "$STORE" Secret7 || xh_fail "storing the password"

xh_group "the corner"
corner_case() { # X Y starts|stays-off WHERE
    xh_mouse_move "$1" "$2" || { xh_fail "pointer to $1,$2"; return; }
    xh_run s env ORVANE_CONFIG_DIR="$PLAIN" ORVANE_READY_FD=1 "$ORVANE" /s
    if [ "$3" = stays-off ]; then
        xh_check "pointer at $1,$2 ($4): exits 0 without a frame" \
            eval 'xh_wait_exit s 10 && [ "$XH_RC" = 0 ] && ! grep -q READY "$XH_DIR/p.s/out"'
    else
        xh_check "pointer at $1,$2 ($4): starts" xh_wait_line s '^READY' 10
    fi
    xh_running s && xh_stop s 2
}
corner_case 1810 590 stays-off "the right monitor's corner"
corner_case 1823 767 starts "the screen's corner, on no monitor"
corner_case 1015 760 starts "the left monitor's bottom right"

xh_group "the prompt"
xh_mouse_move 1400 300
xh_run s env ORVANE_CONFIG_DIR="$PW" ORVANE_READY_FD=1 "$ORVANE" /s
xh_wait_line s '^READY' 10 && xh_window s 5 && xvfb_wait_focus 2
xh_key Shift_L
# grey_box FILE: the bounding box of the dialog grey, WxH+X+Y.
grey_box() {
    timeout 30 convert "$1" -fill black +opaque 'rgb(192,192,192)' -fill white \
        -opaque 'rgb(192,192,192)' -format '%@' info:
}
# centred_on_left FILE: the dialog grey's box is centred on the left monitor.
centred_on_left() {
    BOX=$(grey_box "$1")
    XH_SEEN="the prompt's grey: $BOX"
    [[ $BOX =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    ((w > 50 && x + w <= 1024 && (2 * x + w - 1024) ** 2 <= 16 && (2 * y + h - 768) ** 2 <= 16))
}
xh_check_shot "a key opens the prompt centred on the primary monitor" "$SHOTS/prompt.bmp" 10 centred_on_left
xh_stop s 2

xh_summary
