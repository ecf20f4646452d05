#!/usr/bin/env bash
# `orvane /s` where a window manager places its window: under openbox on
# Xvfb, and in a Wayland session, weston's X11 backend on Xvfb with XWayland
# (xdotool on the Xvfb underneath drives weston's seat; screenshots come from
# that Xvfb). In each: the picture covers the output, panels included, a 2 px
# move keeps it, a key ends it with status 0. A manager or compositor that
# cannot start here is skipped with the reason.
# Usage: window_managers_test.sh ORVANE
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed.

ORVANE=${1:?usage: window_managers_test.sh ORVANE}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xdpyinfo xprop
W=1024 H=768
CX=$((W / 2)) CY=$((H / 2))
. "$(dirname "${BASH_SOURCE[0]}")/saver_run.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../wayland/compositors.sh"
xh_tool_build || { xh_fail "xhtool builds"; xh_summary; exit 1; }

# The display the saver is run on: the Xvfb, or XWayland's.
APP_DISPLAY=
launch() {
    xh_run "$1" env DISPLAY="${APP_DISPLAY:-$XH_DISPLAY}" XDG_RUNTIME_DIR="$RUNTIME" \
        ORVANE_CONFIG_DIR="$2" ORVANE_READY_FD=1 "$ORVANE" /s
}
# The saver's window and where it is on its own display (XH_WIN_*).
xh_window() {
    local out k v
    xh_pid "$1" || return 1
    XH_WID=
    xh__deadline "${2:-5}"
    until XH_WID=$(DISPLAY=${APP_DISPLAY:-$XH_DISPLAY} timeout 5 xdotool search --onlyvisible \
        --pid "$XH_PID" 2>/dev/null | head -n 1) && [ -n "$XH_WID" ]; do
        xh__expired && return 1
        sleep 0.05
    done
    out=$(DISPLAY=${APP_DISPLAY:-$XH_DISPLAY} timeout 5 xdotool getwindowgeometry --shell "$XH_WID") ||
        return 1
    while IFS='=' read -r k v; do
        case $k in X) XH_WIN_X=$v ;; Y) XH_WIN_Y=$v ;; WIDTH) XH_WIN_W=$v ;; HEIGHT) XH_WIN_H=$v ;; esac
    done <<<"$out"
}

# saver_shown: its window found, with the keyboard focus on its display.
saver_shown() {
    xh_window s 5 || return 1
    xh_wait_until 2 focused_on_display || true  # keys are checked by the tests themselves
}
focused_on_display() {
    [[ $(DISPLAY=${APP_DISPLAY:-$XH_DISPLAY} timeout 5 "$XH_TOOL_BIN" focus 2>/dev/null) == \
        "focus=$(printf '0x%x' "$XH_WID") "* ]]
}

# covers_and_ends WHERE: the checks every placement must pass.
covers_and_ends() {
    if ! start; then xh_fail "$1: start ($WHY)"; finish; return; fi
    xh_check "$1: the window is at the output's bounds ($XH_WIN_X,$XH_WIN_Y ${XH_WIN_W}x$XH_WIN_H)" \
        test "$XH_WIN_X,$XH_WIN_Y,${XH_WIN_W}x$XH_WIN_H" = "0,0,${W}x$H"
    # The colours flow everywhere the picture is: in the top band (where a
    # panel sits) as well as in the rest.
    xh_wait_shot "$SHOTS/$1-1.bmp" 20 picture_done
    xh_check_shot "$1: the picture covers the output, top band included" "$SHOTS/$1-2.bmp" 10 \
        covered_since "$SHOTS/$1-1.bmp"
    xh_mouse_move_rel 2 0
    xh_check "$1: a 2 px move keeps it" xh_stays_running s 1.5
    xh_key a
    if exits_with 0 5; then xh_ok "$1: a key ends it with status 0"
    else xh_fail "$1: a key ends it with status 0 (got ${XH_RC:-still running})"; fi
    finish
}

# ----------------------------------------------------------------------------
xh_group "openbox places the window"
if ! command -v openbox >/dev/null; then
    xh_skip "openbox: not installed"
elif ! xh_start_x $W $H; then
    xh_fail "Xvfb starts"
else
    xh_run wm openbox
    if xh_wait_root_property _NET_SUPPORTING_WM_CHECK 15; then
        covers_and_ends openbox
    else
        xh_skip "openbox: did not start here ($(xh_err wm | tail -n 1))"
    fi
    xh_stop wm 2
    xh_stop_x
fi

# ----------------------------------------------------------------------------
xh_group "weston with XWayland places the window"
if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
    xh_skip "weston/XWayland: not installed"
elif ! xh_start_x $W $H; then
    xh_fail "Xvfb starts"
else
    # One output the size of the Xvfb screen.
    if start_weston weston $W $H 1 && [ -n "$XWAYLAND" ]; then
        APP_DISPLAY=$XWAYLAND
        # XWayland starts on its first client.
        timeout 15 xdpyinfo -display "$APP_DISPLAY" >/dev/null 2>&1 || true
        covers_and_ends weston
    else
        xh_skip "weston/XWayland: did not start here (${WL_WHY:-no XWayland})"
    fi
    APP_DISPLAY=
    xh_stop weston 3
    xh_stop_x
fi

xh_summary
