#!/usr/bin/env bash
# The setup run on a dense screen: with Xft.dpi 192 in the X resources (the
# server started with -noreset, so the database outlives its clients), the
# setup dialog's window is twice its size, its pixels repeated, and a click at
# a control's scaled place reaches that control.
# Usage: scale_test.sh ORVANE
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed.

ORVANE=${1:?usage: scale_test.sh ORVANE}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xrdb convert
W=1280 H=720
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }

# The setup dialog is 438x244 px with its frame and caption at scale 1; at_unit
# as in setup_window_test.sh, times the scale.
S=2
at_unit() { xh_mouse_move $((XH_WIN_X + S * (4 + $1 * 6 / 4))) $((XH_WIN_Y + S * (4 + 19 + $2 * 13 / 8))); }
CANCEL_X=$((239 + 46 / 2)) CANCEL_Y=$((36 + 21 / 2))

xh_group "Xft.dpi 192: the setup dialog at twice its size"
echo 'Xft.dpi: 192' | DISPLAY=$XH_DISPLAY timeout 5 xrdb -merge -
CFG=$XH_DIR/cfg; mkdir -p "$CFG"
xh_mouse_move 5 5
xh_run o env -u ORVANE_SCALE -u GDK_SCALE XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$CFG" \
    ORVANE_READY_FD=1 "$ORVANE"
if xh_wait_line o '^READY' 10 && xh_window o 5; then
    xh_check "the window is 876x488 (${XH_WIN_W}x$XH_WIN_H)" test "${XH_WIN_W}x$XH_WIN_H" = 876x488
    xh_check "on the screen ($XH_WIN_X,$XH_WIN_Y)" \
        eval '((XH_WIN_X >= 0 && XH_WIN_Y >= 0 && XH_WIN_X + XH_WIN_W <= W && XH_WIN_Y + XH_WIN_H <= H))'
    sleep 0.3
    if xh_screenshot "$SHOTS/setup.png" "$XH_WID"; then
        # Sharp: every pixel is one of a 2x2 block of equal pixels.
        diff=$(timeout 30 convert "$SHOTS/setup.png" \( +clone -sample 50% -sample 200% \) \
            -compose Difference -composite -colorspace Gray -threshold 0 -format '%[fx:mean]' info:)
        xh_check "pixels repeated, not smoothed ($diff of them differ from their block)" \
            xh_fcmp "$diff" "==" 0
    else xh_fail "screenshot of the window"; fi
    sleep 0.2
    at_unit $CANCEL_X $CANCEL_Y && xh_click 1
    if xh_wait_exit o 3 && [ "$XH_RC" = 1 ]; then
        xh_check "a click on Cancel's scaled place reaches it: exits 1, writes nothing" \
            test -z "$(ls -A "$CFG")"
    else xh_fail "a click on Cancel's scaled place ends the setup with 1 (got ${XH_RC:-still running})"; fi
else
    xh_fail "the setup starts ($(xh_err o | tail -n 1))"
fi
xh_running o && xh_stop o 2

xh_summary
