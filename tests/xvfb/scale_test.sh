#!/usr/bin/env bash
# The setup run on a dense screen, at Xft.dpi 96, 192 and 288 in the X
# resources (the server started with -noreset, so the database outlives its
# clients): scale 1, 2 and 3. The setup dialog's window is that many times its
# size, its pixels repeated, where it is at scale 1 with the distances scaled;
# the change-password dialog opens 8, 16 dialog units from its corner, scaled,
# and shows only its own picture: the setup's pixels outside it stay as they
# were; the help opens beside the dialog, clear of it; Alt+Space drops the
# system menu down below the box; a click at a control's scaled place reaches
# that control, in the dialog and in the setup.
# Usage: scale_test.sh ORVANE
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed.

ORVANE=${1:?usage: scale_test.sh ORVANE}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xrdb convert compare
. "$(dirname "${BASH_SOURCE[0]}")/setup_run.sh"
W=1920 H=1080
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }

# The dialogs' controls, in dialog units from their client area (a 4 px frame
# and a 19 px caption; 6x13 px base units), times the scale, from WX, WY.
at_unit() { xh_mouse_move $((WX + S * (4 + $1 * 6 / 4))) $((WY + S * (4 + 19 + $2 * 13 / 8))); }
SETUP_CANCEL="$((239 + 46 / 2)) $((36 + 21 / 2))"
DIALOG_CANCEL="$((124 + 40 / 2)) $((59 + 14 / 2))"
PARK_X=$((W - 20)) PARK_Y=$((H - 20))

# setup_pixels FILE: the setup's window from the screenshot SHOT, with RECT
# (x0,y0 x1,y1 in the window) blacked out, and what changes as the window
# turns inactive: its frame, its caption, and the focus mark of the check box
# that has the focus ("Password Protected", 11,112 77x16 dialog units).
setup_pixels() {
    local f=$((4 * S))
    timeout 30 convert "$SHOT" -crop "${SW}x$SH+$SX+$SY" +repage -fill black \
        -draw "rectangle 0,0 $((SW - 1)),$((S * 23 - 1))" -draw "rectangle 0,0 $((f - 1)),$((SH - 1))" \
        -draw "rectangle $((SW - f)),0 $((SW - 1)),$((SH - 1))" \
        -draw "rectangle 0,$((SH - f)) $((SW - 1)),$((SH - 1))" \
        -draw "rectangle $((S * 18)),$((S * 203)) $((S * 138)),$((S * 233))" -draw "rectangle $RECT" "$1"
}

# navy_share FILE WxH+X+Y: the share of the active caption's navy in that part.
navy_share() {
    timeout 30 convert "$1" -crop "$2" +repage -fill black +opaque 'rgb(0,0,128)' -fill white \
        -opaque 'rgb(0,0,128)' -colorspace Gray -format '%[fx:mean]' info:
}
# Predicates for xh_wait_shot, on the whole screen with the setup's window at
# SX, SY (SW x SH) and the dialog's at DX, DY (DW x DH). The setup's caption
# is navy where its title is not, while it is the active window.
setup_caption() { echo "$((S * 100))x$((S * 4))+$((SX + S * 30))+$((SY + S * 6))"; }
# setup_active FILE: the setup's window is drawn (as in the look before) and active.
setup_active() {
    local navy
    navy=$(navy_share "$1" "$(setup_caption)")
    XH_SEEN="navy $navy of the setup's caption"
    xh_fcmp "$navy" ">" 0.9 && xh_shot_still "$1" "${SW}x$SH+$SX+$SY"
}
# dialog_shown FILE BEFORE: the dialog has drawn its picture over what BEFORE
# showed there, and the setup's window went inactive (its picture, too, came
# after the dialog opened).
dialog_shown() {
    local navy
    navy=$(navy_share "$1" "$(setup_caption)")
    XH_SEEN="navy $navy of the setup's caption"
    xh_fcmp "$navy" "==" 0 && xh_drawn_over "$1" "$2" "${DW}x$DH+$DX+$DY"
}

for DPI in 96 192 288; do
    S=$((DPI / 96))
    xh_group "Xft.dpi $DPI: the setup run at scale $S"
    echo "Xft.dpi: $DPI" | DISPLAY=$XH_DISPLAY timeout 5 xrdb -merge -
    CFG=$XH_DIR/cfg.$S; mkdir -p "$CFG"
    xh_mouse_move $PARK_X $PARK_Y
    xh_run o env -u ORVANE_SCALE -u GDK_SCALE XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$CFG" \
        ORVANE_READY_FD=1 "$ORVANE"
    if ! xh_wait_line o '^READY' 10 || ! xh_window_titled o "Orvane Setup" 5; then
        xh_fail "the setup starts ($(xh_err o | tail -n 1))"; xh_running o && xh_stop o 2; continue
    fi
    SETUP=$XH_WID SX=$XH_WIN_X SY=$XH_WIN_Y SW=$XH_WIN_W SH=$XH_WIN_H WX=$SX WY=$SY
    # At scale 1 the setup dialog is 438 x 244 at 51, 52.
    xh_check "the setup's window is ${S}x as large, where it is at scale 1, scaled ($SX,$SY ${SW}x$SH)" \
        test "$SX,$SY ${SW}x$SH" = "$((51 * S)),$((52 * S)) $((438 * S))x$((244 * S))"
    # Protection on, so that Set Password... opens its dialog.
    ticked "$SETUP" "$S" xh_key alt+p || xh_fail "Alt+P ticks Password Protected ($XH_SEEN)"
    SHOT=$SHOTS/setup-$S.bmp
    xh_screenshot "$SHOT"
    if ((S > 1)); then
        timeout 30 convert "$SHOT" -crop "${SW}x$SH+$SX+$SY" +repage "$SHOTS/alone-$S.bmp"
        # Sharp: every pixel is one of an S x S block of equal pixels.
        diff=$(timeout 30 convert "$SHOTS/alone-$S.bmp" \( +clone -sample "$((SW / S))x$((SH / S))!" \
            -sample "${SW}x$SH!" \) -compose Difference -composite -colorspace Gray -threshold 0 \
            -format '%[fx:mean]' info:)
        xh_check "pixels repeated, not smoothed ($diff of them differ from their block)" \
            xh_fcmp "$diff" "==" 0
    fi
    # Alt+Space drops the system menu down below the box (4, 22 from the
    # corner), scaled, with grey items and black ones; Escape takes it away
    # and leaves the keys with the setup.
    xh_screenshot "$SHOTS/no-menu-$S.bmp"
    xh_key alt+space
    if xh_window_titled o "Orvane" 5; then
        MENU=$XH_WID
        xh_wait_shot "$SHOTS/menu-drawn-$S.bmp" 10 xh_drawn_over "$SHOTS/no-menu-$S.bmp" \
            "${XH_WIN_W}x$XH_WIN_H+$XH_WIN_X+$XH_WIN_Y"
        xh_screenshot "$SHOTS/menu-$S.bmp" "$MENU"
        inks=$(timeout 30 convert "$SHOTS/menu-$S.bmp" -format '%c' histogram:info: |
            grep -cE '#(000000|808080) ')
        xh_check "Alt+Space drops the menu down below the box, scaled ($((XH_WIN_X - SX)),$((XH_WIN_Y - SY))), in black and grey" \
            eval 'test "$((XH_WIN_X - SX)),$((XH_WIN_Y - SY))" = "$((4 * S)),$((22 * S))" && [ "$inks" = 2 ]'
        xh_key Escape
        xh_wait_unmapped "$MENU" || xh_fail "Escape takes the menu away"
    else
        xh_fail "Alt+Space drops the system menu down"
    fi
    xh_key alt+s
    if xh_window_titled o "Change Password" 5; then
        DIALOG=$XH_WID DX=$XH_WIN_X DY=$XH_WIN_Y DW=$XH_WIN_W DH=$XH_WIN_H
        # 8, 16 dialog units are 12, 26 pixels at scale 1.
        xh_check "the change-password dialog opens 12, 26 from the setup's corner, scaled ($((DX - SX)),$((DY - SY)))" \
            test "$((DX - SX)),$((DY - SY))" = "$((12 * S)),$((26 * S))"
        BEFORE=$SHOT SHOT=$SHOTS/dialog-$S.bmp
        xh_wait_shot "$SHOT" 10 dialog_shown "$BEFORE" || xh_fail "the dialog is drawn, the setup inactive ($XH_SEEN)"
        RECT="$((DX - SX)),$((DY - SY)) $((DX - SX + DW - 1)),$((DY - SY + DH - 1))"
        setup_pixels "$SHOTS/owner-after-$S.bmp"
        SHOT=$BEFORE setup_pixels "$SHOTS/owner-before-$S.bmp"
        differ=$(timeout 30 compare -metric AE "$SHOTS/owner-before-$S.bmp" "$SHOTS/owner-after-$S.bmp" null: 2>&1)
        xh_check "the setup's pixels outside the dialog are as they were: no picture of it inside ($differ differ)" \
            test "$differ" = 0
        xh_key F1
        if xh_window_titled o "Screen Saver Password Help" 5; then
            HX=$XH_WIN_X HY=$XH_WIN_Y HW=$XH_WIN_W HH=$XH_WIN_H
            xh_check "F1 opens the help beside the dialog, clear of it, on the screen ($HX,$HY ${HW}x$HH)" \
                eval '((HX >= DX + DW || HX + HW <= DX || HY >= DY + DH || HY + HH <= DY)) &&
                      ((HX >= 0 && HY >= 0 && HX + HW <= W && HY + HH <= H))'
            xh_key Escape
            xh_wait_unmapped "$XH_WID" || xh_fail "Escape closes the help"
        else xh_fail "F1 opens the help"; fi
        WX=$DX WY=$DY
        at_unit $DIALOG_CANCEL && xh_click 1
        xh_check "a click on the dialog's Cancel at its scaled place closes it" \
            eval 'xh_wait_unmapped "$DIALOG" && xh_running o'
    else
        xh_fail "Set Password... opens the change-password dialog"
    fi
    xh_mouse_move $PARK_X $PARK_Y
    WX=$SX WY=$SY
    # The dialog gone, the setup takes clicks again.
    xh_wait_shot "$SHOTS/back-$S.bmp" 10 setup_active || xh_fail "the setup is active again ($XH_SEEN)"
    at_unit $SETUP_CANCEL && xh_click 1
    if xh_wait_exit o 3 && [ "$XH_RC" = 1 ]; then
        xh_check "a click on the setup's Cancel at its scaled place reaches it: exits 1, writes nothing" \
            test -z "$(ls -A "$CFG")"
    else xh_fail "a click on Cancel's scaled place ends the setup with 1 (got ${XH_RC:-still running})"; fi
    xh_running o && xh_stop o 2
done

xh_summary
