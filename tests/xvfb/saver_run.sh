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
    xh_window s 5 || return 1
    xvfb_wait_focus 2 || true  # keys are checked by the tests themselves
    # The window's own first motion (the pointer resting under it) must have
    # come before the test moves the pointer; on a loaded machine it can lag.
    sleep 0.3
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
# prompt_shown FILE / prompt_gone FILE
prompt_shown() {
    local c t
    c=$(grey_frac "$1" "$CENTRE_BOX") t=$(grey_frac "$1" "$TOP_BAND")
    PROMPT_INFO="grey $c in the centre, $t at the top"
    xh_fcmp "$c" ">" 0.4 && xh_fcmp "$t" "<" 0.02
}
prompt_gone() {
    local c
    c=$(grey_frac "$1" "$CENTRE_BOX")
    PROMPT_INFO="grey $c in the centre"
    xh_fcmp "$c" "<" 0.05
}
# prompt shown|gone SHOT DESCRIPTION: a screenshot once what was just typed has
# been drawn, checked for the prompt.
prompt() {
    sleep 0.3
    xh_screenshot "$SHOTS/$2.png" || { xh_fail "$3 (no screenshot)"; return 1; }
    if "prompt_$1" "$SHOTS/$2.png"; then xh_ok "$3 ($PROMPT_INFO)"; else xh_fail "$3 ($PROMPT_INFO)"; return 1; fi
}
# box_diff_px A B: how many pixels of the centre box differ between two shots.
box_diff_px() {
    timeout 30 convert "$SHOTS/$1.png" "$SHOTS/$2.png" -crop "$CENTRE_BOX" +repage \
        -compose Difference -composite -colorspace Gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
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
    xh_screenshot "$SHOTS/desktop.png" || { echo 1; return; }
    timeout 30 convert "$SHOTS/desktop.png" -fill black +opaque "#$DESKTOP_RGB" \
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

