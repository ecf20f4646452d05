# What the tests of the setup run (`orvane`) share: telling from its window's
# own picture that the setup dialog is drawn, and that Password Protected has
# been ticked.
# Usage (after begin.sh): . setup_run.sh

# setup_face FILE: a shot of the setup's window shows the dialog, drawn: for
# the most part the dialog grey, and as in the look before.
setup_face() {
    local grey
    grey=$(timeout 30 convert "$1" -fill black +opaque 'rgb(192,192,192)' -fill white \
        -opaque 'rgb(192,192,192)' -colorspace Gray -format '%[fx:mean]' info:)
    XH_SEEN="grey $grey of it"
    xh_fcmp "$grey" ">" 0.6 && xh_shot_still "$1"
}
# set_password_area [SCALE=1]: Set Password... (95, 111, 84 x 16 dialog units
# of 6 x 13 px base units, inside a 4 px frame and a 19 px caption) in the
# picture of the setup's window, WxH+X+Y.
set_password_area() {
    local s=${1:-1}
    echo "$((s * 126))x$((s * 26))+$((s * 146))+$((s * 203))"
}
# ticked WINDOW SCALE ACTION...: with the setup's window WINDOW drawn, ACTION (a
# click or a key that ticks Password Protected); then waits until Set
# Password... is drawn enabled, its face changed. False if either does not
# come (XH_SEEN says what was last seen).
ticked() {
    local window=$1 scale=$2
    shift 2
    xh_wait_shot -w "$window" "$SHOTS/unticked.bmp" 10 setup_face || return 1
    "$@" || return 1
    xh_wait_shot -w "$window" "$SHOTS/ticked.bmp" 10 xh_shot_differs "$SHOTS/unticked.bmp" 0.005 \
        "$(set_password_area "$scale")"
}
