#!/usr/bin/env bash
# `orvane` (the setup run) on a private Xvfb with no window manager, as a user
# meets it: the setup dialog in an ordinary window of its own size and title,
# clicks and keys reaching the dialog through that window, the dialogs it opens
# in windows of their own, each window's close button closing that window, the
# program's icon as its window icon; and `orvane /s` still covering the screen
# above everything.
# Usage: setup_window_test.sh ORVANE [ICON_PNG]
#   ICON_PNG: the icon the window should carry (the build's orvane-64.png)
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed, and
# skips (exit 0) when Xvfb, xdotool, xprop or ImageMagick is missing.

ORVANE=${1:?usage: setup_window_test.sh ORVANE [ICON_PNG]}
ICON_PNG=${2:-}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" convert xprop xwininfo
. "$(dirname "${BASH_SOURCE[0]}")/setup_run.sh"
W=1280 H=720
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }

# Where the pointer waits: away from the dialog, so that keys are seen to
# reach the window by its focus, not by the pointer being over it.
PARK_X=1100 PARK_Y=650

# The window manager's close button sends WM_DELETE_WINDOW; with no window
# manager xhtool sends it.
WMCLOSE=
xh_tool_build && WMCLOSE=$XH_TOOL_BIN ||
    echo "  (cannot build xhtool, the WM_DELETE_WINDOW sender: needs cc and libx11-dev)"
close_button() { xh_tool close "$XH_WID"; }

# start [ARGS...]: pointer parked, `orvane ARGS` up with an empty settings
# folder (CFG), its window found (XH_WID, XH_WIN_*).
RUN=0
start() {
    RUN=$((RUN + 1)); CFG=$XH_DIR/cfg.$RUN; mkdir -p "$CFG"
    xh_mouse_move "$PARK_X" "$PARK_Y" || return 1
    xh_run o env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$CFG" ORVANE_READY_FD=1 "$ORVANE" "$@" || return 1
    xh_wait_line o '^READY' 10 || return 1
    xh_window o 5 || return 1
    sleep 0.1
}
finish() { xh_running o && xh_stop o 2; return 0; }
exits_with() { xh_wait_exit o "$2" && [ "$XH_RC" = "$1" ]; }
title() { xh_xdotool getwindowname "$XH_WID"; }
# settle_title TEXT: waits (<= 2 s) for the window's title to become TEXT;
# then XH_WIN_* are the window's geometry. TITLE is the last title seen.
settle_title() {
    local i
    for i in $(seq 40); do
        TITLE=$(title)
        [ "$TITLE" = "$1" ] && { sleep 0.1; xh_window o 2; return 0; }
        sleep 0.05
    done
    xh_window o 2
    return 1
}
geometry() { echo "$XH_WIN_X,$XH_WIN_Y ${XH_WIN_W}x$XH_WIN_H"; }
setup_geometry() { xh_geometry "$SETUP_WID"; }
# window_titled TITLE: waits (<= 3 s) for a shown window of the run titled
# TITLE; then XH_WID and XH_WIN_* are its.
window_titled() { xh_window_titled o "$1" 3; }
# xvfb_wait_focus_on WINDOW: xvfb_wait_focus for that window.
xvfb_wait_focus_on() { local keep=$XH_WID; XH_WID=$1; xvfb_wait_focus 2; XH_WID=$keep; }
prop() { DISPLAY=$XH_DISPLAY timeout 5 xprop -id "$XH_WID" "$@" 2>/dev/null; }
# grey_frac FILE: share of pixels of exactly the dialog grey.
grey_frac() {
    timeout 30 convert "$1" -fill black +opaque 'rgb(192,192,192)' -fill white -opaque 'rgb(192,192,192)' \
        -colorspace Gray -format '%[fx:mean]' info:
}
# window_icon: the window's _NET_WM_ICON, one number a line (its width, its
# height, then each pixel as 0xAARRGGBB); png_icon FILE: the same of a picture.
window_icon() { prop -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^[^=]*=//' | tr -d ' ' | tr ',' '\n'; }
png_icon() {
    identify -format '%w\n%h\n' "$1"
    convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '{ printf "%.0f\n", 4278190080 + $1 * 65536 + $2 * 256 + $3 }'
}
grey_box() { timeout 30 convert "$1" -fill black +opaque 'rgb(192,192,192)' -format '%@' info:; }

# The setup dialog: 287x134 dialog units at 6x13 px base units (a unit is a
# quarter of the width, an eighth of the height), inside a 4 px frame and a
# 19 px caption. at_unit X Y: the pointer to that point of the dialog's client
# area (dialog units, from the window's corner), waiting for it there.
DLG_W=$((287 * 6 / 4)) DLG_H=$((134 * 13 / 8))
at_unit() { xh_mouse_move $((XH_WIN_X + 4 + $1 * 6 / 4)) $((XH_WIN_Y + 4 + 19 + $2 * 13 / 8)); }
CANCEL_X=$((239 + 46 / 2)) CANCEL_Y=$((36 + 21 / 2))
PROTECTED_X=$((11 + 77 / 2)) PROTECTED_Y=$((112 + 16 / 2))
SET_PASSWORD_X=$((95 + 84 / 2)) SET_PASSWORD_Y=$((111 + 16 / 2))
EMPTY_X=262 EMPTY_Y=100  # below Cancel: nothing there

SAVED=$(printf '%s\n' '[Screen Saver.Orvane]' Waves=2 Rate=38 Type=20 Delay=30 Effect=4 Tweak=20 \
    PWProtected=0 Shifted=1)
wrote_nothing() { [ -z "$(ls -A "$CFG")" ]; }
wrote_defaults() { [ "$(tr -d '\r' <"$CFG/control.ini" 2>/dev/null)" = "$SAVED" ]; }

# ----------------------------------------------------------------------------
xh_group "the setup dialog in an ordinary window of its own"
if start; then
    xh_check "about the dialog's size ($(geometry); the dialog is ${DLG_W}x$DLG_H inside its frame)" \
        eval '((XH_WIN_W >= DLG_W && XH_WIN_W <= DLG_W + 20 && XH_WIN_H >= DLG_H + 19 && XH_WIN_H <= DLG_H + 40))'
    xh_check "on the screen, where the dialog is (not over all of it)" \
        eval '((XH_WIN_X > 0 && XH_WIN_Y > 0 && XH_WIN_X + XH_WIN_W <= W && XH_WIN_Y + XH_WIN_H <= H))'
    t=$(title)
    xh_check "titled with the dialog's caption (\"$t\")" test "$t" = "Orvane Setup"
    state=$(prop _NET_WM_STATE)
    xh_check "not above other windows, not skipping the taskbar ($state)" \
        eval '[[ $state != *_NET_WM_STATE_ABOVE* && $state != *SKIP_TASKBAR* ]]'
    hints=$(prop WM_NORMAL_HINTS | tr '\n' ' ')
    xh_check "not resizable: its minimum and maximum size are its size" \
        eval '[[ $hints == *"minimum size: $XH_WIN_W by $XH_WIN_H"* && $hints == *"maximum size: $XH_WIN_W by $XH_WIN_H"* ]]'
    if xh_screenshot "$SHOTS/setup.png" "$XH_WID"; then
        grey=$(grey_frac "$SHOTS/setup.png") box=$(grey_box "$SHOTS/setup.png")
        xh_check "the window shows the dialog: $grey of it dialog grey" xh_fcmp "$grey" ">" 0.6
        if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
            gw=${BASH_REMATCH[1]} gh=${BASH_REMATCH[2]} gx=${BASH_REMATCH[3]} gy=${BASH_REMATCH[4]}
            xh_check "the dialog fills the window: grey from $gx,$gy to the far edges but $((XH_WIN_W - gx - gw)),$((XH_WIN_H - gy - gh)) px" \
                eval '((gx <= 6 && gy <= 6 && XH_WIN_W - gx - gw <= 6 && XH_WIN_H - gy - gh <= 6))'
        else xh_fail "grey area of the window ($box)"; fi
    else xh_fail "screenshot of the window"; fi
    if [ -n "$ICON_PNG" ]; then
        window_icon >"$XH_DIR/icon.window" && png_icon "$ICON_PNG" >"$XH_DIR/icon.png"
        size=$(head -n 2 "$XH_DIR/icon.window" | paste -sd x)
        [[ $size =~ ^[0-9]+x[0-9]+$ ]] || size=none
        xh_check "its window icon is the program's icon ($size, $(basename "$ICON_PNG") pixel for pixel)" \
            cmp -s "$XH_DIR/icon.window" "$XH_DIR/icon.png"
    else xh_skip "the window icon: no picture of it given"; fi
    xh_tool focus
    xh_check "the window has the keyboard focus ($XH_TOOL_OUT, window $XH_WID)" \
        test "${XH_TOOL_OUT%% *}" = "$(printf 'focus=0x%x' "$XH_WID")"
    xh_check "a click on an empty part of the dialog does not end it" \
        eval 'at_unit $EMPTY_X $EMPTY_Y && xh_click 1 && xh_stays_running o 0.5'
else
    xh_fail "orvane starts: READY and a window within 10 s ($(xh_err o | tail -n 2))"
fi
finish

# ----------------------------------------------------------------------------
xh_group "what ends it"
# end_case LABEL WRITES(defaults|nothing) ACTION...: a fresh run, ACTION, then
# it must exit 1 having written that.
end_case() {
    local label=$1 writes=$2; shift 2
    if ! start; then xh_fail "start for $label"; finish; return; fi
    "$@"
    if exits_with 1 3; then
        if [ "$writes" = defaults ]; then
            xh_check "$label: exits 1 and saves the settings" wrote_defaults
        else
            xh_check "$label: exits 1 and writes nothing" wrote_nothing
        fi
    else xh_fail "$label: exits 1 (got ${XH_RC:-still running})"; fi
    finish
}
click_cancel() { at_unit $CANCEL_X $CANCEL_Y && xh_click 1; }
end_case "a click on Cancel" nothing click_cancel
end_case "Return" defaults xh_key Return
end_case "Escape" nothing xh_key Escape
if [ -n "$WMCLOSE" ]; then
    end_case "the close button" nothing close_button
else xh_skip "the close button: no WM_DELETE_WINDOW sender"; fi
# SIGTERM reaches the program as SDL_QUIT: the whole program ends, on its own.
if start; then
    xh_pid o && kill -TERM "$XH_PID"
    if xh_wait_exit o 3; then
        xh_check "SIGTERM: ends by itself, not by the signal (exit $XH_RC), writing nothing" \
            eval '[ "$XH_RC" -lt 128 ] && wrote_nothing'
    else xh_fail "SIGTERM: ends within 3 s"; fi
else xh_fail "start for SIGTERM"; fi
finish

# ----------------------------------------------------------------------------
xh_group "the dialogs it opens are windows of their own"
if start; then
    SETUP_WID=$XH_WID DIALOG=$(geometry)
    click_protected() { at_unit $PROTECTED_X $PROTECTED_Y && xh_click 1; }
    ticked "$SETUP_WID" 1 click_protected || xh_fail "a click ticks Password Protected ($XH_SEEN)"
    xh_screenshot "$SHOTS/no-dialog.bmp"
    at_unit $SET_PASSWORD_X $SET_PASSWORD_Y && xh_click 1
    xh_mouse_move "$PARK_X" "$PARK_Y"
    if window_titled "Change Password"; then
        PASSWORD_WID=$XH_WID PASSWORD=$(geometry)
        xh_wait_shot "$SHOTS/dialog-drawn.bmp" 10 xh_drawn_over "$SHOTS/no-dialog.bmp" \
            "${XH_WIN_W}x$XH_WIN_H+$XH_WIN_X+$XH_WIN_Y"
        xh_ok "Set Password...: a window of its own titled \"Change Password\" ($PASSWORD)"
        owner=$(prop WM_TRANSIENT_FOR)
        xh_check "kept above the setup dialog's window ($owner)" \
            eval '[[ $owner == *"$(printf '0x%x' "$SETUP_WID")"* ]]'
    else xh_fail "Set Password...: a window titled \"Change Password\""; fi
    xh_check "the setup dialog's window stays put ($(setup_geometry))" test "$(setup_geometry)" = "$DIALOG"
    # From New Password past Retype New Password and the greyed OK to Help.
    xh_screenshot "$SHOTS/no-help.bmp"
    xh_key Tab Tab space
    if window_titled "Screen Saver Password Help"; then
        HELP_WID=$XH_WID
        xh_ok "Help: a window of its own titled \"Screen Saver Password Help\" ($(geometry))"
        xh_wait_shot "$SHOTS/help-drawn.bmp" 10 xh_drawn_over "$SHOTS/no-help.bmp" \
            "${XH_WIN_W}x$XH_WIN_H+$XH_WIN_X+$XH_WIN_Y"
        if xh_screenshot "$SHOTS/help.png" "$XH_WID"; then
            top=$(xh_img_pixel "$SHOTS/help.png" 60 12) bottom=$(xh_img_pixel "$SHOTS/help.png" 10 $((XH_WIN_H - 10)))
            xh_check "it shows the help window from edge to edge: its caption at the top ($top), its face at the bottom ($bottom)" \
                eval '[[ $top == *"(0,0,128)"* && $bottom == *"(192,192,192)"* ]]'
        else xh_fail "screenshot of the help window"; fi
    else xh_fail "Help: a window titled \"Screen Saver Password Help\""; fi
    xh_check "the password dialog's window stays put ($(xh_geometry "$PASSWORD_WID"))" \
        test "$(xh_geometry "$PASSWORD_WID")" = "${PASSWORD:-none}"
    if [ -n "$WMCLOSE" ] && [ -n "${HELP_WID:-}" ]; then
        xh_tool close "$HELP_WID"
        xh_check "the help window's close button closes the help window" xh_wait_unmapped "$HELP_WID"
        xh_check "and leaves the password dialog where it was" \
            test "$(xh_geometry "$PASSWORD_WID")" = "${PASSWORD:-none}"
        xh_tool close "$PASSWORD_WID"
        xh_check "the password dialog's close button closes the password dialog" xh_wait_unmapped "$PASSWORD_WID"
        xh_check "and leaves the setup dialog, the program still running" \
            eval '[ "$(xh_geometry "$SETUP_WID")" = "$DIALOG" ] && xh_running o'
    else xh_skip "the close button on the dialogs: no WM_DELETE_WINDOW sender or no help window"; fi
    xvfb_wait_focus_on "$SETUP_WID"
    xh_key Return
    if exits_with 1 3; then
        xh_check "Return in the setup dialog then saves the ticked box" \
            eval 'grep -qx "PWProtected=1" <(tr -d "\r" <"$CFG/control.ini")'
    else xh_fail "Return after the dialogs: exits 1 (got ${XH_RC:-still running})"; fi
else
    xh_fail "start for the dialogs it opens"
fi
finish

# ----------------------------------------------------------------------------
xh_group "orvane /s still covers the screen"
if start /s; then
    xh_check "the window covers the screen ($(geometry))" test "$(geometry)" = "0,0 ${W}x$H"
    redirect=$(DISPLAY=$XH_DISPLAY timeout 5 xwininfo -id "$XH_WID" -all 2>/dev/null |
        sed -n 's/^ *Override Redirect State: *//p')
    xh_check "no window manager may take it: override-redirect ($redirect)" test "$redirect" = yes
    t=$(title)
    xh_check "titled \"$t\"" test "$t" = "Orvane"
else
    xh_fail "orvane /s starts ($(xh_err o | tail -n 2))"
fi
finish

xh_summary
