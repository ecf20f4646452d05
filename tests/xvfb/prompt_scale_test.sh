#!/usr/bin/env bash
# The password prompt over `orvane /s` on a dense screen (1920x1080, Xft.dpi
# 192 in the X resources, the server started with -noreset; ORVANE_SCALE=3 for
# the next step): the prompt and the wrong password's message box are shown
# at the scale, pixels repeated, about the prompt's centre, while the picture
# around them keeps the screen's resolution; the pointer shows over the
# prompt only; clicks at the scaled buttons' places reach them, and the
# password typed and OK clicked end the saver.
# Usage: prompt_scale_test.sh ORVANE STORE_PASSWORD
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed.

ORVANE=${1:?usage: prompt_scale_test.sh ORVANE STORE_PASSWORD}
STORE=${2:?usage: prompt_scale_test.sh ORVANE STORE_PASSWORD}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xrdb convert
W=1920 H=1080
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
CX=$((W / 2)) CY=$((H / 2))
. "$(dirname "${BASH_SOURCE[0]}")/saver_run.sh"
config pw PWProtected=1
PW=$CFG
ORVANE_CONFIG_DIR=$PW "$STORE" Secret7 || xh_fail "storing the password"
echo 'Xft.dpi: 192' | DISPLAY=$XH_DISPLAY timeout 5 xrdb -merge -

# The buttons' centres from the corner of the dialog grey's bounding box, at
# scale 1: the prompt's OK, and the message box's (the box lies right of and
# below the prompt's corner, which stays the grey's corner).
PROMPT_OK_X=76 PROMPT_OK_Y=137
BOX_OK_X=148 BOX_OK_Y=137

# grey_shot NAME [NOT]: a screenshot once the dialog grey's bounding box is
# there, other than NOT (WxH+X+Y), and the same as in the look before; sets
# GX GY GW GH.
grey_shot() { LAST_BOX=; xh_wait_shot "$SHOTS/$1.png" 10 grey_settled "${2:-}"; }
grey_settled() {
    local box was=$LAST_BOX
    box=$(timeout 30 convert "$1" -fill black +opaque 'rgb(192,192,192)' \
        -fill white -opaque 'rgb(192,192,192)' -format '%@' info:)
    LAST_BOX=$box XH_SEEN="the grey's box $box"
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 50)) &&
        [ "$box" != "$2" ] && [ "$box" = "$was" ] || return 1
    GW=${BASH_REMATCH[1]} GH=${BASH_REMATCH[2]} GX=${BASH_REMATCH[3]} GY=${BASH_REMATCH[4]}
}
# unlike_blocks SHOT S CROP: the share of pixels of CROP (WxH+X+Y, W and H
# multiples of S) that differ from their SxS block: 0 when magnified by S.
unlike_blocks() {
    local s=$2 w h
    [[ $3 =~ ^([0-9]+)x([0-9]+) ]] && w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]}
    timeout 30 convert "$SHOTS/$1.png" -crop "$3" +repage \
        \( +clone -sample "$((w / s))x$((h / s))!" -sample "${w}x$h!" \) \
        -compose Difference -composite -colorspace Gray -threshold 0 -format '%[fx:mean]' info:
}
click_at() { xh_mouse_move "$1" "$2" && xh_click 1; }
# pointer_is shown|hidden: waits up to 2 s until the cursor the server draws
# is (or is not) fully transparent; CUR says how it stands.
pointer_is() {
    local until=$((SECONDS + 2)) now
    while :; do
        xh_tool cursor; CUR=$XH_TOOL_OUT
        now=shown; [[ $CUR == *" opaque=0 "* ]] && now=hidden
        [ "$now" = "$1" ] && return 0
        [ $SECONDS -ge $until ] && return 1
        sleep 0.1
    done
}

# ----------------------------------------------------------------------------
xh_group "scale 1 (ORVANE_SCALE=1 over Xft.dpi 192): the prompt as the layer places it"
export ORVANE_SCALE=1
if start "$PW"; then
    xh_key Shift_L
    if grey_shot one; then
        P1="$GW $GH $GX $GY"
        xh_ok "the prompt: ${GW}x$GH at $GX,$GY"
        type_text wrong99
        xh_key Return
        if grey_shot one-box "${GW}x$GH+$GX+$GY"; then B1="$GW $GH"; xh_ok "with the message box: ${GW}x$GH at $GX,$GY"
        else xh_fail "the message box shows"; fi
    else xh_fail "a key shows the prompt"; fi
else xh_fail "start with protection ($WHY)"; fi
finish

# scale_case S HOW: the run at scale S, set up as HOW says.
scale_case() {
    local s=$1 how=$2 w1 h1 x1 y1 bw1 bh1 diff
    xh_group "scale $s ($how)"
    [ -n "${P1:-}" ] && [ -n "${B1:-}" ] || { xh_fail "no scale-1 figures to compare with"; return; }
    read -r w1 h1 x1 y1 <<<"$P1"
    read -r bw1 bh1 <<<"$B1"
    if ! start "$PW"; then xh_fail "start with protection ($WHY)"; finish; return; fi
    xh_key Shift_L
    if grey_shot "prompt$s"; then
        PROMPT_BOX=${GW}x$GH+$GX+$GY
        xh_check "the prompt is $s times as large (${GW}x$GH at $GX,$GY)" \
            test "${GW}x$GH" = "$((s * w1))x$((s * h1))"
        xh_check "about the same centre" \
            eval '(( (2 * GX + GW - 2 * x1 - w1) ** 2 <= s * s && (2 * GY + GH - 2 * y1 - h1) ** 2 <= s * s ))'
        diff=$(unlike_blocks "prompt$s" "$s" "${GW}x$GH+$GX+$GY")
        xh_check "its pixels repeated, not smoothed ($diff differ from their block)" xh_fcmp "$diff" "==" 0
        diff=$(unlike_blocks "prompt$s" "$s" "$((W / 6 * 6))x$((GY / 6 * 6))+0+0")
        xh_check "the picture above it at the screen's resolution ($diff differ from their block)" \
            xh_fcmp "$diff" ">" 0.02
        # The pointer shows over the prompt, to aim at its buttons, and nowhere
        # on the picture (it ends there, out of the pictures taken below).
        xh_mouse_move 10 10
        pointer_is hidden; xh_check "no pointer over the picture ($CUR)" test $? = 0
        xh_mouse_move $((GX + GW / 2)) $((GY + GH / 2))
        pointer_is shown; xh_check "the pointer over the prompt ($CUR)" test $? = 0
        xh_mouse_move 10 10
        pointer_is hidden; xh_check "none back over the picture ($CUR)" test $? = 0
        type_text wrong99
        xh_key Return
        if grey_shot "box$s" "$PROMPT_BOX"; then
            xh_check "the message box over it at the scale too (${GW}x$GH, at scale 1 ${bw1}x$bh1)" \
                test "${GW}x$GH" = "$((s * bw1))x$((s * bh1))"
            # Where the prompt was: the prompt and the box (the whole box
            # would take in the picture at its corners).
            diff=$(unlike_blocks "box$s" "$s" "$((s * w1))x$((s * h1))+$GX+$GY")
            xh_check "their pixels repeated ($diff differ from their block)" xh_fcmp "$diff" "==" 0
            click_at $((GX + s * BOX_OK_X)) $((GY + s * BOX_OK_Y))
            prompt gone "box$s-ok" "a click on the box's OK at its scaled place closes it"
            xh_check "the saver runs on" xh_running s
        else xh_fail "a wrong password shows the message box"; fi
        xh_key Shift_L
        if grey_shot "again$s"; then
            type_text Secret7
            click_at $((GX + s * PROMPT_OK_X)) $((GY + s * PROMPT_OK_Y))
            xh_check "the password and a click on OK at its scaled place: exits 0" exits_with 0 3
        else xh_fail "a key shows the prompt again"; fi
    else xh_fail "a key shows the prompt"; fi
    finish
}
unset ORVANE_SCALE
scale_case 2 "Xft.dpi 192"
export ORVANE_SCALE=3
scale_case 3 "ORVANE_SCALE=3"
unset ORVANE_SCALE

xh_summary
