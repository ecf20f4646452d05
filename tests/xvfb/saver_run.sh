# What the tests of `orvane /s` share: settings folders, launching and waiting
# for the first frame, and telling the password prompt on the screen.
# Usage (after begin.sh and xh_start_x): ORVANE, W, H, CX, CY set, then
#   . saver_run.sh        makes the folder PLAIN (no settings) and these functions.

# config NAME [KEY=VALUE...]: a settings folder whose saver section holds the
# given keys; sets CFG to its path.
config() {
    CFG=$XH_DIR/cfg.$1; shift
    mkdir -p "$CFG"
    { echo '[Screen Saver.Orvane]'; printf '%s\n' "$@"; } >"$CFG/control.ini"
}
config plain
PLAIN=$CFG

# launch NAME CFG: `orvane /s` with its settings in CFG; READY goes to stdout.
launch() {
    xh_run "$1" env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$2" ORVANE_READY_FD=1 \
        "$ORVANE" /s
}
# start [CFG] [X Y]: pointer to X,Y (default the centre), saver up and settled;
# READY_MS is the time from launch to READY; on failure WHY says what went wrong.
start() {
    WHY="pointer not placed"
    xh_mouse_move "${2:-$CX}" "${3:-$CY}" || return 1
    xh__now_us; local t0=$XH__NOW
    WHY="not launched"
    launch s "${1:-$PLAIN}" || return 1
    xh_wait_line s '^READY' 10
    case $? in
    0) ;;
    1) WHY="no READY in 10 s"; return 1 ;;
    *) xh_wait_exit s 1; WHY="exited ${XH_RC:-?} before READY: $(xh_err s | tail -n 1)"; return 1 ;;
    esac
    xh__now_us; READY_MS=$(((XH__NOW - t0) / 1000))
    WHY="no window"
    saver_shown || return 1
    # The window's own first motion (the pointer resting under it) sets the
    # place the slack counts from, read as the pointer is when the program
    # takes it: it must have been taken before the test moves the pointer, and
    # on a loaded machine it can lag. Nothing outside the program shows it.
    sleep 0.3
}
# saver_shown: the saver's window is there and holds the keyboard (a test
# where the window is not the Xvfb's says what shows it instead).
saver_shown() {
    xh_window s 5 || return 1
    xvfb_wait_focus 2 || true  # keys are checked by the tests themselves
}
exits_with() { xh_wait_exit "${3:-s}" "$2" && [ "$XH_RC" = "$1" ]; }
finish() { xh_running s && xh_stop s 2; return 0; }
ready_lines() { grep -c '^READY' "$XH_DIR/p.$1/out" 2>/dev/null; }

# grey_frac FILE [WxH+X+Y]: share of pixels of exactly the dialog grey.
grey_frac() {
    local crop=()
    [ -n "${2:-}" ] && crop=(-crop "$2" +repage)
    timeout 30 convert "$1" "${crop[@]}" -fill black +opaque 'rgb(192,192,192)' \
        -fill white -opaque 'rgb(192,192,192)' -colorspace Gray -format '%[fx:mean]' info:
}
# The prompt is centred: this box around the centre holds it, the top band of
# the screen is far from it.
CENTRE_BOX=240x160+$((CX - 120))+$((CY - 80))
TOP_BAND=${W}x200+0+0
# prompt_shown FILE / prompt_gone FILE: the prompt is on the screen, or is not.
prompt_shown() {
    local t
    PROMPT_GREY=$(grey_frac "$1" "$CENTRE_BOX") t=$(grey_frac "$1" "$TOP_BAND")
    XH_SEEN="grey $PROMPT_GREY in the centre, $t at the top"
    xh_fcmp "$PROMPT_GREY" ">" 0.4 && xh_fcmp "$t" "<" 0.02
}
prompt_gone() {
    local c
    c=$(grey_frac "$1" "$CENTRE_BOX")
    XH_SEEN="grey $c in the centre"
    xh_fcmp "$c" "<" 0.05
}
# The shots of the prompt are BMP files, written in a seventh of a PNG's time:
# they are taken again and again while waiting.
# box_diff_px A B: how many pixels of the centre box differ between two shots
# (names in SHOTS, or paths).
box_diff_px() {
    local a=$1 b=$2
    [[ $a == */* ]] || a=$SHOTS/$a.bmp
    [[ $b == */* ]] || b=$SHOTS/$b.bmp
    timeout 30 convert "$a" "$b" -crop "$CENTRE_BOX" +repage \
        -compose Difference -composite -colorspace Gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}
# Predicates for xh_wait_shot.
# prompt_drawn FILE: the prompt shows, drawn, not being drawn: as much of the
# centre box is its grey as in the look before.
prompt_drawn() {
    prompt_shown "$1" || return 1
    local before
    [ -n "$XH_SHOT_PREV" ] && before=$(grey_frac "$XH_SHOT_PREV" "$CENTRE_BOX") ||
        { XH_SEEN="$XH_SEEN, one look"; return 1; }
    XH_SEEN="$XH_SEEN, $before in the look before"
    [ "$before" = "$PROMPT_GREY" ]
}
# prompt_changed FILE BEFORE [PIXELS=0]: the prompt shows, drawn, with more
# than PIXELS of the centre box changed since the shot BEFORE (a name in SHOTS)
# and none since the look before (what was sent has all been drawn). The
# centre box must lie within the prompt, where nothing moves but what is typed.
# What is typed changes about a hundred pixels; the wrong password's box, over
# the prompt, some fifteen thousand.
prompt_changed() {
    prompt_shown "$1" || return 1
    local px still
    px=$(box_diff_px "$2" "$1")
    [ -n "$XH_SHOT_PREV" ] && still=$(box_diff_px "$XH_SHOT_PREV" "$1")
    XH_SEEN="$px pixels of the centre changed since $2, ${still:-?} since the look before"
    ((px > ${3:-0})) && [ "$still" = 0 ]
}
# covered_since FILE FIRST [WxH+X+Y...]: in each of those parts of the screen
# (the whole of it by default), its top 40 rows (where a panel sits) and the
# whole part changed since the shot FIRST in more than 0.05 of their pixels.
# A panel or a desktop left showing changes almost nothing; the picture's
# colours change in a tenth to all of it in half a second, by the picture and
# its palette.
covered_since() {
    local file=$1 first=$2 area top all held=0
    shift 2
    [ $# -gt 0 ] || set -- "${W}x$H+0+0"
    XH_SEEN=
    for area; do
        [[ $area =~ ^([0-9]+)x[0-9]+(\+[0-9]+\+[0-9]+)$ ]] || return 1
        top=$(xh_img_diff_frac "$first" "$file" "${BASH_REMATCH[1]}x40${BASH_REMATCH[2]}") &&
            all=$(xh_img_diff_frac "$first" "$file" "$area") || return 1
        XH_SEEN="${XH_SEEN:+$XH_SEEN; }$top of its top band and $all of it changed"
        xh_fcmp "$top" ">" 0.05 && xh_fcmp "$all" ">" 0.05 || held=1
    done
    return $held
}
# prompt shown|gone SHOT DESCRIPTION, or prompt box SHOT DESCRIPTION BEFORE:
# waits until the prompt shows (drawn), is gone, or shows the wrong password's
# box over what BEFORE showed; checks it.
prompt() {
    local shot=$SHOTS/$2.bmp
    case $1 in
    shown) xh_check_shot "$3" "$shot" 10 prompt_drawn ;;
    gone) xh_check_shot "$3" "$shot" 10 prompt_gone ;;
    box) xh_check_shot "$3" "$shot" 10 prompt_changed "$4" 2000 ;;
    esac
}
# typed_shot SHOT BEFORE: waits until what was just typed is drawn: the prompt
# still, and changed since BEFORE; the last look is SHOT.
typed_shot() { xh_wait_shot "$SHOTS/$1.bmp" 10 prompt_changed "$2"; }
# picture_done FILE [WxH+X+Y...]: the first image is painted whole in each of
# those parts of the screen (by default the whole of it). It is painted in
# passes of 16- and 8-pixel blocks, then pixel by pixel from the top; once
# that pass has reached the bottom rows of the picture there (above what is
# black all across: the picture may leave the window's edges black), they are
# no longer made of 2x2 blocks of one colour.
picture_done() {
    local file=$1 area box unlike all=0 x y bw bh bx by
    shift
    [ $# -gt 0 ] || set -- "${W}x$H+0+0"
    XH_SEEN="unlike their 2x2 block in the picture's bottom rows:"
    for area; do
        [[ $area =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] || return 1
        x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]}
        # The box of what is not black there (a black border first, so that
        # the trim takes black for the edge's colour), the band of 8 rows at
        # its bottom on the blocks' grid.
        box=$(timeout 30 convert "$file" -crop "$area" +repage -bordercolor black -border 1 -trim \
            -format '%w %h %X %Y' info: 2>/dev/null) || return 1
        box=${box//+/}
        read -r bw bh bx by <<<"$box"
        bx=$(((bx - 1) / 8 * 8)) by=$(((by - 1 + bh) / 8 * 8 - 8))
        if ((bw < 16 || by < 0)); then
            unlike=none
        else
            unlike=$(timeout 30 convert "$file" -crop "$((bw / 2 * 2))x8+$((x + bx))+$((y + by))" +repage \
                \( +clone -sample "$((bw / 2))x4!" -sample "$((bw / 2 * 2))x8!" \) \
                -compose Difference -composite -colorspace Gray -threshold 0 -format '%[fx:mean]' info:) ||
                return 1
        fi
        XH_SEEN="$XH_SEEN $unlike"
        [ "$unlike" != none ] && xh_fcmp "$unlike" ">" 0 || all=1
    done
    return $all
}
# type_text TEXT: typed as a user would, key by key.
type_text() { xh_xdotool type --delay 40 -- "$1"; }

# What the tests of a protected saver share (after xh_tool_build; a test
# desktop is the program "desk", of DESKTOP_RGB).
#
# xtool COMMAND...: xhtool on our display, done when it returns.
xtool() { DISPLAY=$XH_DISPLAY timeout 10 "$XH_TOOL_BIN" "$@"; }

# desktop_shows: the share of the screen in the test desktop's colour (none
# shows while there is no test desktop).
DESKTOP_RGB=ff00ff
desktop_shows() {
    xh_running desk || { echo 0; return; }
    xh_screenshot "$SHOTS/desktop.bmp" || { echo 1; return; }
    timeout 30 convert "$SHOTS/desktop.bmp" -fill black +opaque "#$DESKTOP_RGB" \
        -fill white -opaque "#$DESKTOP_RGB" -colorspace Gray -format '%[fx:mean]' info:
}
# covered: waits up to 3 s until the saver's window (found again: it may have
# been made anew) is viewable at the screen's bounds (as they are now), the
# topmost window, holds the keyboard and the pointer, and no pixel of the test
# desktop shows; COVER says how it stands.
covered() {
    local until=$((SECONDS + 3)) info geometry shows screen
    while :; do
        xh_window s 1 >/dev/null 2>&1
        screen=$(DISPLAY=$XH_DISPLAY timeout 5 xwininfo -root 2>/dev/null |
            awk -F: '/Width:/ {w=$2} /Height:/ {h=$2} END {gsub(/ /, "", w); gsub(/ /, "", h); printf "%sx%s", w, h}')
        info=$(DISPLAY=$XH_DISPLAY timeout 5 xwininfo -id "$XH_WID" 2>/dev/null)
        geometry=$(awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
            /Width:/ {w=$2} /Height:/ {h=$2} /Map State/ {m=$2}
            END {gsub(/ /, "", x); gsub(/ /, "", y); gsub(/ /, "", w); gsub(/ /, "", h); gsub(/ /, "", m);
                 printf "%s,%s %sx%s %s", x, y, w, h, m}' <<<"$info")
        xh_tool top; local top=$XH_TOOL_OUT
        xh_tool grab; local grab=$XH_TOOL_OUT
        shows=$(desktop_shows)
        COVER="$geometry, $top, $grab, desktop $shows"
        [ "$geometry" = "0,0 $screen IsViewable" ] && [ "$top" = "$(printf 'top=0x%x' "$XH_WID")" ] &&
            [ "$grab" = "pointer=AlreadyGrabbed keyboard=AlreadyGrabbed" ] && [ "$shows" = 0 ] &&
            return 0
        [ $SECONDS -ge $until ] && return 1
        sleep 0.1
    done
}
# unlock WHAT: a key (which opens the prompt if it is not open already), the
# password and Return end the saver.
unlock() {
    xh_key Shift_L
    prompt shown "$1" "$1: a key shows the prompt" || return
    type_text Secret7
    xh_key Return
    xh_check "$1: the password ends it" exits_with 0 3
}

