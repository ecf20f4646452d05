#!/usr/bin/env bash
# The setup run's windows under a window manager (openbox on Xvfb): each is
# one desktop window with one title bar, our own (the manager decorates none
# of them), and a dialog of a fixed size; dragging our caption moves the
# window (at its own size and at twice it), and a click then reaches a control
# at its new place; F1 in the change-password dialog opens the help in a
# window of its own and leaves the dialog where it was; closing the help
# leaves the dialog, which has the keys again; `orvane /c` belongs to the
# desktop's active window (transient for it), `orvane` to none.
# Usage: desktop_windows_test.sh ORVANE
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed, and
# skips (exit 0) when openbox or a tool is missing or openbox cannot start.

ORVANE=${1:?usage: desktop_windows_test.sh ORVANE}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xprop xwininfo
. "$(dirname "${BASH_SOURCE[0]}")/setup_run.sh"
W=1280 H=720
PARK_X=1200 PARK_Y=700

if ! command -v openbox >/dev/null; then
    xh_skip "everything: openbox is not installed"; xh_summary; exit 0
fi
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
xh_tool_build || { xh_fail "xhtool builds (needs cc and libx11-dev)"; xh_summary; exit 1; }
xh_run wm openbox
if ! xh_wait_root_property _NET_SUPPORTING_WM_CHECK 15; then
    xh_skip "everything: openbox did not start here ($(xh_err wm | tail -n 1))"; xh_summary; exit 0
fi

prop() { DISPLAY=$XH_DISPLAY timeout 5 xprop -id "$1" "${@:2}" 2>/dev/null; }
# window_titled TITLE: waits (<= 5 s) for a shown window of the run titled
# TITLE; sets WID and WX, WY (its corner on the screen).
window_titled() { xh_window_titled o "$1" 5 && WID=$XH_WID WX=$XH_WIN_X WY=$XH_WIN_Y; }
# a_fixed_dialog WINDOW: it says it is a dialog of a fixed size (its least and
# its most size its own), as a tiling manager floats.
a_fixed_dialog() {
    local p size
    p=$(prop "$1")
    size=$(xh_geometry "$1"); size=${size#* }
    [[ $p == *"_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"* &&
        $p == *"program specified minimum size: ${size%x*} by ${size#*x}"* &&
        $p == *"program specified maximum size: ${size%x*} by ${size#*x}"* ]]
}
ours_shown() { xh_pid o && xh_xdotool search --all --onlyvisible --pid "$XH_PID" 2>/dev/null | wc -l; }
# undecorated WINDOW: the manager draws no frame around it (it says so as it
# takes the window on; waits up to 2 s).
undecorated() {
    local i
    for i in $(seq 40); do
        [[ $(prop "$1" _NET_FRAME_EXTENTS) == *"= 0, 0, 0, 0" ]] && return 0
        sleep 0.05
    done
    return 1
}
# focused WINDOW: waits (<= 3 s) until it has the keyboard focus.
focused() {
    local until=$((SECONDS + 3)) want
    want=$(printf 'focus=0x%x ' "$1")
    while [ $SECONDS -le $until ]; do
        xh_tool focus >/dev/null 2>&1
        [[ "$XH_TOOL_OUT " == "$want"* ]] && return 0
        sleep 0.05
    done
    return 1
}

# The setup dialog's controls (dialog units, from its client area: a 4 px
# frame and a 19 px caption; 6x13 px base units).
at_unit() { xh_mouse_move $((WX + SCALE * (4 + $2 * 6 / 4))) $((WY + SCALE * (4 + 19 + $3 * 13 / 8))); }
CANCEL="$((239 + 46 / 2)) $((36 + 21 / 2))"
PROTECTED="$((11 + 77 / 2)) $((112 + 16 / 2))"
SET_PASSWORD="$((95 + 84 / 2)) $((111 + 16 / 2))"
# open_password_dialog: with the setup dialog up (SETUP, WX, WY), ticks the
# protection and opens the change-password dialog; true once it is shown
# (WID, WX, WY are then its own).
open_password_dialog() {
    ticked "$SETUP" "$SCALE" click_protected &&
        at_unit "$SETUP" $SET_PASSWORD && xh_click 1 && xh_mouse_move "$PARK_X" "$PARK_Y" &&
        window_titled "Change Password"
}
click_protected() { at_unit "$SETUP" $PROTECTED && xh_click 1; }

# drag_case GROUP: with the setup dialog up (SETUP, WX, WY), a drag of its
# caption, then checks that the window and the layer's window both moved (a
# window the layer had not moved would be put back). With OPENS (where the
# change-password dialog opens from the setup dialog's corner), also that it
# opens from the moved place.
drag_case() {
    xh_group "$1"
    BEFORE_X=$WX BEFORE_Y=$WY DX=160 DY=90
    xh_mouse_move $((WX + SCALE * 150)) $((WY + SCALE * 12))
    xh_xdotool mousedown 1
    for step in 1 2 3 4 5 6; do
        xh_mouse_move $((BEFORE_X + SCALE * 150 + DX * step / 6)) $((BEFORE_Y + SCALE * 12 + DY * step / 6))
        sleep 0.05
    done
    xh_xdotool mouseup 1
    moved_to() { [[ $(xh_geometry "$SETUP") == "$1,$2 "* ]]; }
    xh_wait_until 5 moved_to $((BEFORE_X + DX)) $((BEFORE_Y + DY))
    window_titled "Orvane Setup"
    xh_check "the window moved by the drag and stays there ($BEFORE_X,$BEFORE_Y to $WX,$WY)" \
        test "$WX,$WY" = "$((BEFORE_X + DX)),$((BEFORE_Y + DY))"
    xh_check "still one title bar and one window of ours" \
        eval 'undecorated "$SETUP" && [ "$(ours_shown)" = 1 ]'
    # The window still shows the dialog: the layer's window moved with it.
    if xh_screenshot "$SHOTS/dragged.png" "$SETUP"; then
        grey=$(timeout 30 convert "$SHOTS/dragged.png" -fill black +opaque 'rgb(192,192,192)' \
            -fill white -opaque 'rgb(192,192,192)' -colorspace Gray -format '%[fx:mean]' info:)
        xh_check "the moved window shows the dialog: $grey of it dialog grey" xh_fcmp "$grey" ">" 0.6
    else xh_fail "screenshot of the moved window"; fi
    if [ -z "${OPENS:-}" ]; then
        :
    elif open_password_dialog; then
        xh_check "Set Password... opens its dialog from the moved place ($WX,$WY)" \
            test "$((WX - BEFORE_X - DX)),$((WY - BEFORE_Y - DY))" = "$OPENS"
        xh_key Escape
        xh_wait_unmapped "$WID"
    else xh_fail "Set Password... opens the change-password dialog"; fi
    window_titled "Orvane Setup"
    at_unit "$SETUP" $CANCEL && xh_click 1
    if xh_wait_exit o 3 && [ "$XH_RC" = 1 ]; then
        xh_check "a click on Cancel at its new place reaches it: exits 1, writes nothing" \
            test -z "$(ls -A "$CFG")"
    else xh_fail "a click on Cancel at its new place ends the setup with 1 (got ${XH_RC:-still running})"; fi
}

RUN=0 SCALE=1
# start [ARGS...]: `orvane ARGS` up, its setup dialog found (WID, WX, WY).
start() {
    RUN=$((RUN + 1)); CFG=$XH_DIR/cfg.$RUN; mkdir -p "$CFG"
    xh_mouse_move "$PARK_X" "$PARK_Y" || return 1
    xh_run o env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$CFG" ORVANE_READY_FD=1 \
        ORVANE_SCALE=$SCALE "$ORVANE" "$@" || return 1
    xh_wait_line o '^READY' 10 && window_titled "Orvane Setup"
}
finish() { xh_running o && xh_stop o 2; return 0; }

# ----------------------------------------------------------------------------
xh_group "the setup dialog: one window, one title bar"
if start; then
    SETUP=$WID
    n=$(ours_shown)
    xh_check "exactly one window of ours is shown ($n)" test "$n" = 1
    xh_check "openbox draws no frame or title bar around it ($(prop "$SETUP" _NET_FRAME_EXTENTS))" \
        undecorated "$SETUP"
    hints=$(prop "$SETUP" _MOTIF_WM_HINTS)
    xh_check "it asks for no decorations ($hints)" eval '[[ $hints == *"= 0x2, 0x0, 0x0"* ]]'
    xh_check "it has the keyboard focus" focused "$SETUP"
    xh_check "it is a dialog of a fixed size" a_fixed_dialog "$SETUP"

    # The change-password dialog's template puts it 8,16 dialog units from the setup's corner.
    OPENS="$((8 * 6 / 4)),$((16 * 13 / 8))" drag_case "dragging our caption moves it"
else
    xh_fail "the setup starts ($(xh_err o | tail -n 2))"
fi
finish

# A window at twice its size comes back to the layer's pixels.
SCALE=2
if start; then
    SETUP=$WID
    drag_case "at twice the size (ORVANE_SCALE=2), dragging our caption moves it"
else
    xh_fail "the setup starts at twice the size ($(xh_err o | tail -n 2))"
fi
finish
SCALE=1

# ----------------------------------------------------------------------------
xh_group "F1 in the change-password dialog: the help beside it"
if start; then
    SETUP=$WID
    if open_password_dialog && focused "$WID"; then
        DIALOG=$WID PLACE=$(xh_geometry "$WID")
        xh_ok "Set Password... opens the change-password dialog in a window of its own ($PLACE)"
        xh_key F1
        if window_titled "Screen Saver Password Help"; then
            HELP=$WID
            xh_check "F1 opens the help in a separate window ($(xh_geometry "$HELP"))" \
                test "$HELP" != "$DIALOG" -a "$HELP" != "$SETUP"
            xh_check "with one title bar, ours" undecorated "$HELP"
            xh_check "the dialog and the help are dialogs of a fixed size, the help transient for the dialog" \
                eval 'a_fixed_dialog "$DIALOG" && a_fixed_dialog "$HELP" &&
                      [[ $(prop "$HELP" WM_TRANSIENT_FOR) == *"$(printf "0x%x" "$DIALOG")" ]]'
            xh_check "the dialog stays where it was, shown ($(xh_geometry "$DIALOG"))" \
                test "$(xh_geometry "$DIALOG")" = "$PLACE"
            n=$(ours_shown)
            xh_check "three windows of ours are shown ($n)" test "$n" = 3
            xh_tool close "$HELP"
            xh_check "closing the help closes just the help window" xh_wait_unmapped "$HELP"
            xh_check "and leaves the dialog where it was ($(xh_geometry "$DIALOG"))" \
                test "$(xh_geometry "$DIALOG")" = "$PLACE"
            xh_check "the dialog has the keys again" focused "$DIALOG"
            xh_key Escape
            xh_check "Escape closes it, back to the setup dialog" \
                eval 'xh_wait_unmapped "$DIALOG" && [ "$(xh_geometry "$SETUP")" != unmapped ] && xh_running o'
        else xh_fail "F1 opens a window titled \"Screen Saver Password Help\""; fi
    else xh_fail "Set Password... opens a window titled \"Change Password\" with the focus"; fi
else
    xh_fail "the setup starts ($(xh_err o | tail -n 2))"
fi
finish

# ----------------------------------------------------------------------------
xh_group "the desktop's focus is the layer's active window"
if start; then
    SETUP=$WID
    if open_password_dialog && focused "$WID"; then
        DIALOG=$WID DIALOG_X=$WX DIALOG_Y=$WY DIALOG_PLACE=$(xh_geometry "$WID")
        xh_key F1
        if window_titled "Screen Saver Password Help" && focused "$WID"; then
            # A press on the dialog's caption is the manager's: it focuses the window.
            xh_mouse_move $((DIALOG_X + 120)) $((DIALOG_Y + 12)) && xh_click 1
            xh_mouse_move "$PARK_X" "$PARK_Y"
            xh_check "a click on the dialog's caption focuses its window" focused "$DIALOG"
            xh_check "and it stays where it was: a click is not a drag ($(xh_geometry "$DIALOG"))" \
                eval 'sleep 0.5; [ "$(xh_geometry "$DIALOG")" = "$DIALOG_PLACE" ]'
            xh_key Escape
            # (The dialog closes its help with it.)
            xh_check "and the keys go to the dialog, not the help: Escape closes the dialog" \
                xh_wait_unmapped "$DIALOG"
        else xh_fail "F1 opens the help with the focus"; fi
    else xh_fail "Set Password... opens a window titled \"Change Password\" with the focus"; fi
else
    xh_fail "the setup starts ($(xh_err o | tail -n 2))"
fi
finish

# ----------------------------------------------------------------------------
xh_group "orvane /c belongs to the desktop's active window, orvane to none"
# Another program's window (the tool's, the screen's size), which openbox
# makes the active one.
xh_run other "$XH_TOOL_BIN" above 60
if xh_wait_line other '^above=0x' 5; then
    OTHER=${XH_LINE#above=}
    xh_xdotool windowactivate "$OTHER" >/dev/null 2>&1
    # transient_for: the window WM_TRANSIENT_FOR names, in hex.
    transient_for() { prop "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p'; }
    if start /c; then
        xh_check "orvane /c: the setup dialog is transient for the active window ($(transient_for "$WID"), $OTHER)" \
            test "$(transient_for "$WID")" = "$OTHER"
    else xh_fail "orvane /c starts ($(xh_err o | tail -n 2))"; fi
    finish
    xh_xdotool windowactivate "$OTHER" >/dev/null 2>&1
    if start; then
        xh_check "orvane: it is not ($(transient_for "$WID"))" test "$(transient_for "$WID")" != "$OTHER"
    else xh_fail "orvane starts ($(xh_err o | tail -n 2))"; fi
    finish
else
    xh_fail "another program's window shows ($(xh_err other | tail -n 1))"
fi
xh_stop other 2

xh_stop wm 2
xh_summary
