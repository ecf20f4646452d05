#!/usr/bin/env bash
# The setup dialog and the change-password dialog on a private Xvfb, used as a
# user would: clicks on the scroll bars, buttons and boxes, keys, the help
# window; each case with a fresh settings folder that is read back afterwards.
# The dialog is found on the screenshot by its navy caption, so the test holds
# whether the backend shows it full screen or in a window of its own.
# Usage: dialogs_test.sh ORVANE     (XH_KEEP=1 keeps the screenshots)
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed, and
# skips (exit 0) when Xvfb, xdotool or import is missing.

# Controls are passed around as their "X Y WIDTH HEIGHT" words, unquoted;
# checks given to eval expand when they run.
# shellcheck disable=SC2086,SC2016

ORVANE=${1:?usage: dialogs_test.sh ORVANE}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" convert xdpyinfo
W=1024 H=768
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
# Where the pointer rests between actions: off every dialog.
PARK_X=$((W - 8)) PARK_Y=$((H - 8))
NAVY='rgb(0,0,128)'

# Dialog units to pixels (8-point font: 6x13 px base units).
px_x() { echo $(($1 * 6 / 4)); }
px_y() { echo $(($1 * 13 / 8)); }
SETUP_W=$(px_x 287)
PASSWORD_W=$(px_x 174)

# ---------------------------------------------------------------- finding dialogs

# caption SHOT: the active caption bar, the longest run of rows with plenty of
# navy, and on its top row the longest navy stretch (the title bar without its
# menu box). Sets CAP_TOP, CAP_L, CAP_R; fails if there is none.
caption() {
    local run
    CAP_TOP='' CAP_L='' CAP_R=''
    run=$(timeout 30 convert "$1" -fill black +opaque "$NAVY" -fill white -opaque "$NAVY" -colorspace Gray \
        -scale "1x$H!" -depth 16 -compress none pgm:- |
        tr -s ' ' '\n' | awk -v w="$W" 'NR > 4 {
            y = NR - 5
            if ($1 / 65535 * w >= 60) { if (len == 0) start = y; len++; if (len > best) { best = len; top = start } }
            else len = 0
        } END { if (best) print top, best }')
    [ -n "$run" ] || return 1
    CAP_TOP=${run%% *}
    run=$(timeout 30 convert "$1" -crop "${W}x1+0+$CAP_TOP" +repage -fill black +opaque "$NAVY" \
        -fill white -opaque "$NAVY" -colorspace Gray -depth 8 -compress none pgm:- |
        tr -s ' ' '\n' | awk 'NR > 4 {
            x = NR - 5
            if ($1 > 128) { if (len == 0) start = x; len++; if (len > best) { best = len; l = start } }
            else len = 0
        } END { if (best) print l, l + best - 1 }')
    [ -n "$run" ] || return 1
    read -r CAP_L CAP_R <<<"$run"
}

# locate SHOT CLIENT_W: finds the active dialog whose client area is CLIENT_W
# px wide: its caption ends at the client's right edge and is 19 px tall with
# its bottom line, the menu box takes the caption's height at its left. Sets
# OX, OY (the client area's top-left on the screen).
locate() {
    caption "$1" || return 1
    local len=$((CAP_R - CAP_L + 1)) want=$(($2 - 19))
    ((len >= want - 3 && len <= want + 3)) || return 1
    OX=$((CAP_R - $2 + 1)) OY=$((CAP_TOP + 19))
}

# wait_dialog NAME CLIENT_W [TIMEOUT]: screenshots until that dialog is the
# active one (default 3 s); the last one is $SHOTS/NAME.bmp.
wait_dialog() {
    xh__deadline "${3:-3}"
    while :; do
        xh_screenshot "$SHOTS/$1.bmp" && locate "$SHOTS/$1.bmp" "$2" && return 0
        xh__expired && return 1
        sleep 0.05
    done
}

# mid X Y WIDTH HEIGHT: the pointer to the middle of that control of the
# located dialog (dialog units, from its client area).
mid() { xh_mouse_move $((OX + $(px_x "$1") + $(px_x "$3") / 2)) $((OY + $(px_y "$2") + $(px_y "$4") / 2)); }
# press X Y WIDTH HEIGHT: a click on the middle of that control, then a
# moment for the dialog to answer.
press() { mid "$@" && xh_click 1 && sleep 0.15; }

# The setup dialog's controls (dialog units, from the client area).
OK_BUTTON='239 6 46 21' CANCEL_BUTTON='239 36 46 21'
declare -A BAR_Y=([Waves]=16 [Rate]=32 [Type]=48 [Delay]=64 [Tweak]=80)
declare -A EFFECT_Y=([Bugify]=15 [Striped]=34 [Smooth]=53 [Course]=72 [Random]=91)
SHIFTED_BOX='194 110 38 13' PROTECTED_BOX='11 112 77 16' SET_PASSWORD_BUTTON='95 111 84 16'
# A bar in pixels, from the client area: it starts at BAR_X0, ends before
# BAR_X1, is BAR_HT tall (so are its arrow boxes and thumb); BAR_CY is its
# middle row.
bar_px() {
    BAR_X0=$(px_x 70) BAR_X1=$(px_x $((70 + 78))) BAR_HT=$(($(px_y $((BAR_Y[$1] + 12))) - $(px_y "${BAR_Y[$1]}")))
    BAR_CY=$(($(px_y "${BAR_Y[$1]}") + BAR_HT / 2))
}
# bar_at NAME PLACE: the pointer over part of a bar: left (arrow), right
# (arrow), trough-right (the trough just inside the right arrow), trough-left,
# middle.
bar_at() {
    bar_px "$1"
    local x
    case $2 in
    left) x=$((BAR_X0 + BAR_HT / 2)) ;;
    right) x=$((BAR_X1 - BAR_HT / 2 - 1)) ;;
    trough-left) x=$((BAR_X0 + BAR_HT + 3)) ;;
    trough-right) x=$((BAR_X1 - BAR_HT - 4)) ;;
    middle) x=$(((BAR_X0 + BAR_X1) / 2)) ;;
    esac
    xh_mouse_move $((OX + x)) $((OY + BAR_CY))
}
# bar_click NAME PLACE [TIMES]
bar_click() {
    local i
    bar_at "$1" "$2" || return 1
    for ((i = 0; i < ${3:-1}; i++)); do xh_click 1 || return 1; sleep 0.1; done
}

# ---------------------------------------------------------------- runs and settings

DEFAULTS=(Waves=2 Rate=38 Type=20 Delay=30 Effect=4 Tweak=20 PWProtected=0 Shifted=1)
RUN=0
# start [KEY=VALUE...]: a fresh settings folder (CFG), holding the saver section
# with those keys if any are given; `orvane` up; the setup dialog located.
# On failure WHY says what went wrong.
start() {
    RUN=$((RUN + 1)); CFG=$XH_DIR/cfg.$RUN; mkdir -p "$CFG"
    if [ $# -gt 0 ]; then { echo '[Screen Saver.Orvane]'; printf '%s\n' "$@"; } >"$CFG/control.ini"; fi
    start_in "$CFG"
}
# start_in CFG: `orvane` with that settings folder as it is.
start_in() {
    CFG=$1
    WHY="pointer not parked"; xh_mouse_move "$PARK_X" "$PARK_Y" || return 1
    WHY="not launched"
    xh_run o env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$CFG" ORVANE_READY_FD=1 "$ORVANE" || return 1
    WHY="no READY in 10 s: $(xh_err o | tail -n 1)"; xh_wait_ready o '^READY' 10 || return 1
    WHY="no setup dialog (${SETUP_W} px wide, navy caption) on the screen"
    wait_dialog "setup$RUN" "$SETUP_W"
}
finish() { xh_running o && xh_stop o 2; return 0; }
exits_with() { xh_wait_exit o "${2:-3}" && [ "$XH_RC" = "$1" ]; }
# ok_and_exit: OK, and the program ends with 1 (WHY otherwise).
ok_and_exit() {
    press $OK_BUTTON
    exits_with 1 && return 0
    WHY="OK: exit ${XH_RC:-none within 3 s}"; return 1
}
# section NAME: that section of control.ini, without CRs, as "key=value" lines.
section() {
    { tr -d '\r' <"$CFG/control.ini"; } 2>/dev/null |
        awk -v s="[$1]" '/^\[/ { on = ($0 == s); next } on && /=/'
}
value() { section "${2:-Screen Saver.Orvane}" | awk -F= -v k="$1" '$1 == k { sub(/^[^=]*=/, ""); print; exit }'; }
# saved_as KEY=VALUE...: the saver section holds the defaults with these in
# place and nothing else (in any order: keys already in a file keep their
# place). GOT is what it held.
saved_as() {
    local want=() kv o
    for kv in "${DEFAULTS[@]}"; do
        for o in "$@"; do [ "${o%%=*}" = "${kv%%=*}" ] && kv=$o; done
        want+=("$kv")
    done
    GOT=$(section 'Screen Saver.Orvane' | tr '\n' ' ')
    [ "$(section 'Screen Saver.Orvane' | sort)" = "$(printf '%s\n' "${want[@]}" | sort)" ]
}
# same_file A B: byte for byte.
same_file() { cmp -s "$1" "$2"; }
# crop_diff A B X Y WIDTH HEIGHT: pixels that differ between two screenshots
# inside that control of the located dialog (dialog units).
crop_diff() {
    local g
    g=$(($(px_x "$5") + 0))x$(($(px_y "$6") + 0))+$((OX + $(px_x "$3")))+$((OY + $(px_y "$4")))
    timeout 30 convert "$1" "$2" -crop "$g" +repage -compose Difference -composite -colorspace Gray \
        -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}
# dark_px SHOT X Y WIDTH HEIGHT: dark pixels inside that control, 2 px in from
# its edges (its border left out).
dark_px() {
    local g
    g=$(($(px_x "$4") - 4))x$(($(px_y "$5") - 4))+$((OX + $(px_x "$2") + 2))+$((OY + $(px_y "$3") + 2))
    timeout 30 convert "$1" -crop "$g" +repage -colorspace Gray -threshold 30% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}
# shot NAME [SECONDS=0.3]: a screenshot after SECONDS, for a check that
# nothing changes: what it waits for is that time, with nothing to see.
shot() { sleep "${2:-0.3}"; xh_screenshot "$SHOTS/$1.bmp"; }
# shot_when NAME PREDICATE [ARGS...]: screenshots until the predicate holds
# (<= 10 s); the last is $SHOTS/NAME.bmp.
shot_when() { xh_wait_shot "$SHOTS/$1.bmp" 10 "${@:2}"; }
# Predicates for it, on a control of the located dialog (dialog units, as for
# crop_diff and dark_px):
# changed_in FILE BEFORE MORE X Y WIDTH HEIGHT: more than MORE of its pixels
# differ from the shot BEFORE.
changed_in() {
    local px
    px=$(crop_diff "$2" "$1" "${@:4}")
    XH_SEEN="$px pixels changed"
    ((${px:-0} > $3))
}
# same_in FILE BEFORE X Y WIDTH HEIGHT: none of its pixels differs from BEFORE.
same_in() {
    local px
    px=$(crop_diff "$2" "$1" "${@:3}")
    XH_SEEN="$px pixels changed"
    [ "${px:-1}" = 0 ]
}
# moved_in FILE BEFORE X Y WIDTH HEIGHT: it changed since BEFORE, and not
# since the look before (what was sent has all been drawn).
moved_in() { changed_in "$1" "$2" 0 "${@:3}" && [ -n "$XH_SHOT_PREV" ] && same_in "$1" "$XH_SHOT_PREV" "${@:3}"; }
# dark_in FILE TEST N X Y WIDTH HEIGHT: the count of its dark pixels passes
# `test COUNT TEST N`.
dark_in() {
    local n
    n=$(dark_px "$1" "${@:4}")
    XH_SEEN="$n dark pixels"
    [ -n "$n" ] && test "$n" "$2" "$3"
}
type_text() { xh_xdotool type --delay 40 -- "$1"; }

# ----------------------------------------------------------------------------
xh_group "OK at once"
if start; then
    if ok_and_exit; then
        expected=$(printf '%s\n' '[Screen Saver.Orvane]' "${DEFAULTS[@]}")
        got=$({ tr -d '\r' <"$CFG/control.ini"; } 2>/dev/null)
        xh_check "exits 1; a new control.ini holds just the saver section with the eight defaults in order" \
            test "$got" = "$expected"
        [ "$got" = "$expected" ] || printf '    got: %s\n' "$got" | head -n 12
    else xh_fail "OK at once ($WHY)"; fi
else xh_fail "start ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "scroll bars: arrows and trough, each a step of one, within each range"
# scroll_case LABEL STORED EXPECT CLICK...: STORED is "-" or KEY=VALUE[,..] put
# in the file first; each CLICK is BAR:PLACE[:TIMES] (see bar_at); then OK, and
# the section must hold the defaults with EXPECT (KEY=VALUE) in place. The box
# beside the bar must have changed exactly when the value did.
scroll_case() {
    local label=$1 stored=$2 expect=$3 c bar place times changed px; shift 3
    local -a pre=()
    [ "$stored" != - ] && IFS=, read -ra pre <<<"$stored"
    if ! start "${pre[@]}"; then xh_fail "$label: start ($WHY)"; finish; return; fi
    local before=$SHOTS/setup$RUN.bmp
    for c in "$@"; do
        IFS=: read -r bar place times <<<"$c"
        bar_click "$bar" "$place" "${times:-1}" || { xh_fail "$label: pointer"; finish; return; }
    done
    xh_mouse_move "$PARK_X" "$PARK_Y"
    changed=1; [[ " ${pre[*]} " == *" $expect "* || " ${DEFAULTS[*]} " == *" $expect "* ]] && changed=0
    if ((changed)); then shot_when "after$RUN" changed_in "$before" 0 152 "${BAR_Y[$bar]}" 26 12
    else shot "after$RUN"; fi
    px=$(crop_diff "$before" "$SHOTS/after$RUN.bmp" 152 "${BAR_Y[$bar]}" 26 12)
    if ((changed)); then
        xh_check "$label: the $bar box shows a new value ($px pixels changed)" test "${px:-0}" -gt 0
    else
        xh_check "$label: the $bar box still shows the same value ($px pixels changed)" test "${px:-1}" = 0
    fi
    if ok_and_exit; then
        xh_check "$label: saved $expect, nothing else changed" saved_as "${pre[@]}" "$expect"
        saved_as "${pre[@]}" "$expect" || echo "    got: $GOT"
    else xh_fail "$label ($WHY)"; fi
    finish
}
scroll_case "Waves: the right arrow twice" - Waves=4 Waves:right:2
scroll_case "Waves: the left arrow at its least" - Waves=2 Waves:left
scroll_case "Waves: the right arrow at its most" Waves=30 Waves=30 Waves:right
scroll_case "Waves: the trough right of the thumb" - Waves=3 Waves:trough-right
scroll_case "Waves: the trough left of the thumb" Waves=20 Waves=19 Waves:trough-left
scroll_case "Rate: the right arrow" - Rate=39 Rate:right
scroll_case "Rate: the left arrow at its least" Rate=1 Rate=1 Rate:left
scroll_case "Rate: the right arrow at its most" Rate=100 Rate=100 Rate:right
scroll_case "Type: the left arrow" - Type=19 Type:left
scroll_case "Type: the right arrow at its most" - Type=20 Type:right
scroll_case "Type: the left arrow at its least" Type=0 Type=0 Type:left
scroll_case "Delay: the right arrow" - Delay=31 Delay:right
scroll_case "Delay: the left arrow at its least" Delay=0 Delay=0 Delay:left
scroll_case "Delay: the right arrow at its most" Delay=1000 Delay=1000 Delay:right
scroll_case "Tweak: the left arrow" - Tweak=19 Tweak:left
scroll_case "Tweak: the left arrow at its least" Tweak=1 Tweak=1 Tweak:left
scroll_case "Tweak: the right arrow at its most" Tweak=1000 Tweak=1000 Tweak:right

# ----------------------------------------------------------------------------
xh_group "scroll bars: dragging the thumb"
# From Delay=500 the thumb sits in the middle of the bar.
if start Delay=500; then
    DELAY_BOX="152 ${BAR_Y[Delay]} 26 12"
    bar_at Delay middle && xh_xdotool mousedown 1 && sleep 0.1
    for _ in 1 2 3 4 5 6; do xh_mouse_move_rel 5 0; sleep 0.03; done
    # The thumb follows the pointer.
    shot_when drag1 moved_in "$SHOTS/setup$RUN.bmp" 70 "${BAR_Y[Delay]}" 78 12
    px=$(crop_diff "$SHOTS/setup$RUN.bmp" "$SHOTS/drag1.bmp" $DELAY_BOX)
    xh_check "while the button is held the Delay box keeps its value ($px pixels changed)" test "${px:-1}" = 0
    xh_xdotool mouseup 1
    shot_when drag2 changed_in "$SHOTS/setup$RUN.bmp" 0 $DELAY_BOX
    px=$(crop_diff "$SHOTS/setup$RUN.bmp" "$SHOTS/drag2.bmp" $DELAY_BOX)
    xh_check "on release it shows a new one ($px pixels changed)" test "${px:-0}" -gt 0
    if ok_and_exit; then
        d=$(value Delay)
        xh_check "a drag of 30 px to the right saves a larger Delay ($d, from 500)" \
            eval '[[ $d =~ ^[0-9]+$ ]] && ((d > 500 && d <= 1000))'
    else xh_fail "drag ($WHY)"; fi
else xh_fail "start for the drag ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "effect buttons"
# effect_case STORED EXPECT BUTTON...: clicks on those radio buttons, then OK.
effect_case() {
    local stored=$1 expect=$2 b pre=(); shift 2
    [ "$stored" != - ] && pre=("$stored")
    if ! start "${pre[@]}"; then xh_fail "$*: start ($WHY)"; finish; return; fi
    for b in "$@"; do press 194 "${EFFECT_Y[$b]}" 40 16; done
    if ok_and_exit; then
        xh_check "from ${stored/-/the default}, $* then OK: saved $expect" saved_as "${pre[@]}" "$expect"
        saved_as "${pre[@]}" "$expect" || echo "    got: $GOT"
    else xh_fail "$* ($WHY)"; fi
    finish
}
effect_case - Effect=2 Smooth
effect_case - Effect=3 Bugify Course
effect_case - Effect=1 Striped
effect_case Effect=2 Effect=0 Bugify
effect_case Effect=0 Effect=4 Random
effect_case - Effect=4 Random

# ----------------------------------------------------------------------------
xh_group "check boxes"
# box_case STORED EXPECT BOX: a click on that check box, then OK.
box_case() {
    local stored=$1 expect=$2 box=$3 label=$4 pre=()
    [ "$stored" != - ] && pre=("$stored")
    if ! start "${pre[@]}"; then xh_fail "$label: start ($WHY)"; finish; return; fi
    press $box
    if ok_and_exit; then
        xh_check "from ${stored/-/the default}, a click on $label then OK: saved $expect" saved_as "${pre[@]}" "$expect"
        saved_as "${pre[@]}" "$expect" || echo "    got: $GOT"
    else xh_fail "$label ($WHY)"; fi
    finish
}
box_case - Shifted=0 "$SHIFTED_BOX" Shifted
box_case Shifted=0 Shifted=1 "$SHIFTED_BOX" Shifted
box_case - PWProtected=1 "$PROTECTED_BOX" "Password Protected"
box_case PWProtected=1 PWProtected=0 "$PROTECTED_BOX" "Password Protected"
# Set Password... is greyed until the box is ticked.
if start; then
    press $PROTECTED_BOX; xh_mouse_move "$PARK_X" "$PARK_Y"
    shot_when tick changed_in "$SHOTS/setup$RUN.bmp" 20 $SET_PASSWORD_BUTTON
    px=$(crop_diff "$SHOTS/setup$RUN.bmp" "$SHOTS/tick.bmp" $SET_PASSWORD_BUTTON)
    xh_check "ticking Password Protected redraws Set Password... enabled ($px pixels changed)" test "${px:-0}" -gt 20
    press $PROTECTED_BOX; xh_mouse_move "$PARK_X" "$PARK_Y"
    shot_when untick same_in "$SHOTS/setup$RUN.bmp" $SET_PASSWORD_BUTTON
    px=$(crop_diff "$SHOTS/setup$RUN.bmp" "$SHOTS/untick.bmp" $SET_PASSWORD_BUTTON)
    xh_check "and unticking it greys it again ($px pixels differ from the start)" test "${px:-1}" = 0
    press $SET_PASSWORD_BUTTON; xh_mouse_move "$PARK_X" "$PARK_Y"
    xh_check "a click on the greyed Set Password... opens nothing" wait_dialog greyed "$SETUP_W" 1
    shot greyed2
    xh_check "nothing on the screen changed" test "$(xh_img_diff_frac "$SHOTS/untick.bmp" "$SHOTS/greyed2.bmp")" = 0
else xh_fail "start for Set Password... ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "Cancel and the keys"
# A file the user already has: comments, CRLF line ends, another section.
KEPT=$XH_DIR/kept.ini
printf '%s\r\n' '; written by hand' '[Desktop]' 'Wallpaper=(None)' 'TileWallpaper=0' '' \
    '[Screen Saver.Orvane]' '; my favourite' Waves=7 Rate=50 Type=5 Delay=200 Effect=1 Tweak=300 \
    PWProtected=0 Shifted=0 '' '[Other]' 'Key=Value' >"$KEPT"
# kept_start: a fresh folder holding that file.
kept_start() {
    RUN=$((RUN + 1)); CFG=$XH_DIR/cfg.$RUN; mkdir -p "$CFG"
    cp "$KEPT" "$CFG/control.ini" && start_in "$CFG"
}
# change_everything: every bar moved, both boxes ticked, another effect.
change_everything() {
    local b
    for b in Waves Rate Type Delay Tweak; do bar_click "$b" right; done
    press $SHIFTED_BOX; press $PROTECTED_BOX; press 194 "${EFFECT_Y[Smooth]}" 40 16
}
if kept_start; then
    change_everything
    press $CANCEL_BUTTON
    if exits_with 1; then
        xh_check "Cancel after changing everything: exits 1, the file byte for byte as it was" same_file "$KEPT" "$CFG/control.ini"
        xh_check "and writes nothing else" test "$(ls -A "$CFG")" = control.ini
    else xh_fail "Cancel: exits 1 (got ${XH_RC:-still running})"; fi
else xh_fail "start for Cancel ($WHY)"; fi
finish
if kept_start; then
    change_everything
    xh_key Escape
    if exits_with 1; then
        xh_check "Escape after changing everything: exits 1, the file byte for byte as it was" same_file "$KEPT" "$CFG/control.ini"
    else xh_fail "Escape: exits 1 (got ${XH_RC:-still running})"; fi
else xh_fail "start for Escape ($WHY)"; fi
finish
if kept_start; then
    change_everything
    xh_key Return
    if exits_with 1; then
        xh_check "Return after changing everything saves all of it" \
            saved_as Waves=8 Rate=51 Type=6 Delay=201 Tweak=301 Shifted=1 PWProtected=1 Effect=2
        saved_as Waves=8 Rate=51 Type=6 Delay=201 Tweak=301 Shifted=1 PWProtected=1 Effect=2 || echo "    got: $GOT"
        xh_check "and keeps the other sections" \
            eval '[ "$(section Desktop)" = "$(printf "%s\n" "Wallpaper=(None)" "TileWallpaper=0")" ] && [ "$(section Other)" = Key=Value ]'
    else xh_fail "Return: exits 1 (got ${XH_RC:-still running})"; fi
else xh_fail "start for Return ($WHY)"; fi
finish
if start; then
    xh_key Return
    if exits_with 1; then
        xh_check "Return at once saves the defaults" saved_as
    else xh_fail "Return at once: exits 1 (got ${XH_RC:-still running})"; fi
else xh_fail "start for Return at once ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "change password"
# The change-password dialog's controls (dialog units, from its client area).
OLD_FIELD='84 3 80 14' NEW_FIELD='84 21 80 14' RETYPE_FIELD='84 39 80 14'
PW_OK='4 59 40 14' PW_HELP='64 59 40 14' PW_CANCEL='124 59 40 14'
# open_password NAME: Set Password... pressed (Password Protected ticked first
# when TICK is set); waits for the dialog, located, shot as $SHOTS/NAME.bmp.
open_password() {
    [ -n "${TICK:-}" ] && press $PROTECTED_BOX
    press $SET_PASSWORD_BUTTON
    xh_mouse_move "$PARK_X" "$PARK_Y"
    WHY="no change-password dialog (${PASSWORD_W} px wide, navy caption) after Set Password..."
    wait_dialog "$1" "$PASSWORD_W"
}
# wait_other NAME [TIMEOUT]: screenshots until the active caption is no longer
# the one seen last (another dialog has come up); default 3 s.
wait_other() {
    local was="$CAP_TOP $CAP_L $CAP_R"
    xh__deadline "${2:-3}"
    while :; do
        xh_screenshot "$SHOTS/$1.bmp" && caption "$SHOTS/$1.bmp" && [ "$CAP_TOP $CAP_L $CAP_R" != "$was" ] && return 0
        xh__expired && { CAP_TOP=${was%% *}; return 1; }
        sleep 0.05
    done
}
stored_password() { value Password ScreenSaver; }
PWCFG=
if TICK=1 start && TICK=1 open_password pw1; then
    xh_ok "tick Password Protected, Set Password...: the change-password dialog opens"
    type_text Secret7; xh_key Tab; type_text secret7; xh_key Return
    xh_check "New \"Secret7\", Tab, Retype \"secret7\", Return: the dialog closes, back to setup" \
        wait_dialog back1 "$SETUP_W"
    pw=$(stored_password)
    xh_check "the password is stored at once, encoded ([ScreenSaver] Password=${pw:+<${#pw} chars>})" \
        eval '[ -n "$pw" ] && [ "$pw" != Secret7 ] && [ "$pw" != SECRET7 ]'
    if ok_and_exit; then
        xh_check "then OK: PWProtected=1 saved, the password still there" \
            eval '[ "$(value PWProtected)" = 1 ] && [ "$(stored_password)" = "$pw" ]'
        PWCFG=$CFG STORED_PW=$pw
    else xh_fail "OK after setting the password ($WHY)"; fi
else xh_fail "the change-password dialog opens ($WHY)"; fi
finish

# with_stored: a fresh copy of the folder the password was set in.
with_stored() {
    RUN=$((RUN + 1)); local d=$XH_DIR/cfg.$RUN
    mkdir -p "$d" && cp "$PWCFG/control.ini" "$d/" && start_in "$d"
}
if [ -z "$PWCFG" ]; then
    xh_skip "changing a stored password: none was stored"
elif with_stored && open_password pw2; then
    type_text wrong12
    empty=$(dark_px "$SHOTS/pw2.bmp" $OLD_FIELD)
    shot_when pw2t dark_in -gt $((${empty:-0} + 20)) $OLD_FIELD
    typed=$(dark_px "$SHOTS/pw2t.bmp" $OLD_FIELD)
    xh_check "with a stored password Old has the focus: typing shows there ($typed dark pixels, $empty before)" \
        test "${typed:-0}" -gt $((${empty:-0} + 20))
    xh_key Return
    xh_check "a wrong old password, Return: a message box comes up" wait_other box2
    xh_check "the stored password is kept meanwhile" test "$(stored_password)" = "$STORED_PW"
    xh_key Return
    if wait_dialog pw2b "$PASSWORD_W"; then
        xh_ok "Return closes the box, back to the change-password dialog"
        shot_when pw2c dark_in -le $((${empty:-0} + 4)) $OLD_FIELD
        after=$(dark_px "$SHOTS/pw2c.bmp" $OLD_FIELD)
        # A mark left behind would add some 11 dark pixels.
        xh_check "the Old field is empty again ($after dark pixels, $empty when it opened)" \
            test "${after:-999}" -le $((${empty:-0} + 4))
    else xh_fail "Return closes the box, back to the change-password dialog"; fi
    type_text SECRET7; xh_key Return
    xh_check "the right old password in other letter case, new ones left empty, Return: closes" \
        wait_dialog back2 "$SETUP_W"
    xh_check "and the stored password is now empty" test -z "$(stored_password)"
    if ok_and_exit; then
        xh_check "then OK keeps PWProtected=1 and no password" \
            eval '[ "$(value PWProtected)" = 1 ] && [ -z "$(stored_password)" ]'
    else xh_fail "OK after removing the password ($WHY)"; fi
else xh_fail "the change-password dialog opens with a stored password ($WHY)"; fi
finish

# Typed text is the ANSI set's: the euro sign and the curly quotation marks
# are kept as its bytes, and a Cyrillic letter is refused (with a beep), not
# dropped into a password that differs from the one the field shows. The
# characters get keys of their own before the program starts: for a character
# the keyboard lacks, xdotool changes a key's mapping just before pressing it,
# and the program may read the mapping before or after that change.
DISPLAY=$XH_DISPLAY timeout 5 xmodmap -e 'keycode 93 = EuroSign' -e 'keycode 97 = leftsinglequotemark' \
    -e 'keycode 103 = rightsinglequotemark' -e 'keycode 120 = Cyrillic_pe' -e 'keycode 132 = Cyrillic_ya'
if TICK=1 start && TICK=1 open_password pw4; then
    type_text 'п€uro‘1’'; xh_key Tab; type_text '€uro‘1’я'; xh_key Return
    xh_check "New \"п€uro‘1’\", Retype \"€uro‘1’я\", Return: the same password, the dialog closes" \
        wait_dialog back4 "$SETUP_W"
    want=$(printf '\xC8\x55\x52\x4F\xD9\xD8\x33')  # €uro‘1’ in the ANSI set, encoded
    xh_check "stored as the euro sign, uro, the curly quotes and 1, encoded" \
        test "$(stored_password)" = "$want"
else xh_fail "the change-password dialog opens for typed text of the ANSI set ($WHY)"; fi
finish

# Backspace takes back the last character typed.
if TICK=1 start && TICK=1 open_password pw5; then
    type_text 'abcd'; xh_key BackSpace; xh_key BackSpace; type_text 'c'; xh_key Tab; type_text 'abc'; xh_key Return
    xh_check "New \"abcd\", BackSpace twice, \"c\"; Retype \"abc\"; Return: they agree, the dialog closes" \
        wait_dialog back5 "$SETUP_W"
else xh_fail "the change-password dialog opens for Backspace ($WHY)"; fi
finish

# Differing new passwords: a box, the two new fields emptied, the focus in New.
if TICK=1 start && TICK=1 open_password pw3; then
    press $PW_OK; xh_mouse_move "$PARK_X" "$PARK_Y"
    xh_check "with no password stored and New empty, OK is greyed: a click leaves the dialog open" \
        wait_dialog pw3a "$PASSWORD_W" 1
    xh_check "and changes nothing on the screen" test "$(xh_img_diff_frac "$SHOTS/pw3.bmp" "$SHOTS/pw3a.bmp")" = 0
    type_text abc1; xh_key Tab; type_text abc2; xh_key Return
    xh_check "New and Retype differ, Return: a message box comes up" wait_other box3
    xh_check "nothing is stored" test -z "$(stored_password)"
    xh_key Return
    if wait_dialog pw3b "$PASSWORD_W"; then
        n0=$(dark_px "$SHOTS/pw3.bmp" $NEW_FIELD) r0=$(dark_px "$SHOTS/pw3.bmp" $RETYPE_FIELD)
        both_empty() { dark_in "$1" -le $((${n0:-0} + 4)) $NEW_FIELD && dark_in "$1" -le $((${r0:-0} + 4)) $RETYPE_FIELD; }
        shot_when pw3c both_empty
        n=$(dark_px "$SHOTS/pw3c.bmp" $NEW_FIELD) r=$(dark_px "$SHOTS/pw3c.bmp" $RETYPE_FIELD)
        xh_check "Return closes it; New and Retype are empty ($n and $r dark pixels, $n0 and $r0 when it opened)" \
            eval '((${n:-999} <= ${n0:-0} + 4 && ${r:-999} <= ${r0:-0} + 4))'
    else xh_fail "Return closes the mismatch box"; fi
    type_text abc3; xh_key Tab; type_text ABC3; xh_key Return
    xh_check "then the same one twice, Return: closes" wait_dialog back3 "$SETUP_W"
    xh_check "and stores a password" test -n "$(stored_password)"
else xh_fail "the change-password dialog opens ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "mnemonics, with Alt or alone"
# A letter alone is a mnemonic where the focus is on a button (the setup
# dialog opens with it on OK); with Alt it is one anywhere, and types nothing.
for keys in alt+p p; do
    if start; then
        xh_key "$keys"
        if ok_and_exit; then
            xh_check "$keys in the setup dialog ticks Password Protected: OK saves PWProtected=1" \
                saved_as PWProtected=1
            saved_as PWProtected=1 || echo "    got: $GOT"
        else xh_fail "OK after $keys ($WHY)"; fi
    else xh_fail "start for $keys ($WHY)"; fi
    finish
done
for keys in alt+s s; do
    if start; then
        press $PROTECTED_BOX; xh_mouse_move "$PARK_X" "$PARK_Y"
        xh_key "$keys"
        xh_check "$keys in the setup dialog (Password Protected ticked) opens the change-password dialog" \
            wait_dialog "mn$RUN" "$PASSWORD_W"
    else xh_fail "start for $keys ($WHY)"; fi
    finish
done
# In the change-password dialog (no password stored: the focus in New, Old
# greyed) a letter typed with Alt into a field must not land there too: the
# two passwords then match only if every letter went where it should.
# mnemonic_case LABEL KEYS...: each word of KEYS is a key for xdotool or
# "=TEXT" to type; then Return must close the dialog and store a password.
mnemonic_case() {
    local label=$1 k; shift
    if ! { TICK=1 start && TICK=1 open_password "mn$RUN"; }; then
        xh_fail "$label: the change-password dialog opens ($WHY)"; finish; return
    fi
    for k in "$@"; do
        case $k in =*) type_text "${k#=}" ;; *) xh_key "$k" ;; esac
    done
    xh_key Return
    xh_check "$label, Return: the passwords match, the dialog closes" wait_dialog "mnback$RUN" "$SETUP_W"
    xh_check "$label: a password is stored" test -n "$(stored_password)"
    finish
}
mnemonic_case 'Alt+R, "abc1", Alt+N, "abc1"' alt+r =abc1 alt+n =abc1
mnemonic_case 'Alt+O (Old greyed), "abc2", Tab, "abc2"' alt+o =abc2 Tab =abc2

# ----------------------------------------------------------------------------
xh_group "help"
HELP_TITLE="Screen Saver Password Help"
help_windows() { xh_xdotool search --name "^$HELP_TITLE\$" 2>/dev/null | wc -l; }
# help_case LABEL SAME ACTION...: in a fresh change-password dialog, ACTION
# must bring up the help window over it, and Escape take it away again; with
# SAME=1 leaving the screen as it was (a click on Help moves the focus).
help_case() {
    local label=$1 same=$2 n frac; shift 2
    if ! { TICK=1 start && TICK=1 open_password "h$RUN"; }; then xh_fail "$label: the change-password dialog opens ($WHY)"; finish; return; fi
    local before=$SHOTS/h$RUN.bmp
    "$@"
    xh_mouse_move "$PARK_X" "$PARK_Y"
    if wait_other "help$RUN"; then
        n=$(help_windows)
        xh_check "$label: a help window comes up, captioned \"$HELP_TITLE\" ($n such X window)" test "$n" -ge 1
        xh_key Escape
        if wait_dialog "helpgone$RUN" "$PASSWORD_W"; then
            n=$(help_windows)
            xh_check "Escape closes it: the change-password dialog active again, no window so captioned ($n)" test "$n" = 0
            if ((same)); then
                shot_when "helpgone$RUN" xh_shot_same "$before"
                frac=$(xh_img_diff_frac "$before" "$SHOTS/helpgone$RUN.bmp")
                xh_check "and the screen is as it was before F1 ($frac of it differs)" test "$frac" = 0
            fi
        else xh_fail "Escape closes it"; fi
    else xh_fail "$label: a help window comes up"; fi
    press $PW_CANCEL
    xh_check "$label: Cancel in the change-password dialog stores nothing" \
        eval 'wait_dialog "hback$RUN" "$SETUP_W" && [ -z "$(stored_password)" ]'
    finish
}
help_case "F1 in the change-password dialog" 1 xh_key F1
help_case "the Help button" 0 press $PW_HELP
help_case "Alt+H" 0 xh_key alt+h

if start; then
    xh_key F1
    shot f1 0.6
    frac=$(xh_img_diff_frac "$SHOTS/setup$RUN.bmp" "$SHOTS/f1.bmp")
    xh_check "F1 in the setup dialog changes nothing on the screen ($frac of it changed)" test "$frac" = 0
    xh_check "and opens no help window" test "$(help_windows)" = 0
    if ok_and_exit; then
        xh_check "OK after it saves the defaults" saved_as
    else xh_fail "OK after F1 ($WHY)"; fi
else xh_fail "start for F1 in the setup dialog ($WHY)"; fi
finish

xh_summary
