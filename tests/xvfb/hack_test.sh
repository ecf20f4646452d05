#!/usr/bin/env bash
# orvane-hack on a private Xvfb: every option of its settings description at
# its low and high values and a bad one; drawing into a window of the test's
# own (only inside it, following a resize, ending with it) and into the root
# window; and under the real X11 screen-saver daemon, run as an unprivileged
# user (the daemon refuses to start hacks as root; as root the test uses its own
# user orvane-test, made if missing), with the programs: line as the manual
# page shows it: activation shows our picture, cycling and deactivation end
# our process by its signal, and nothing else is started or left.
# Usage: hack_test.sh HACK XCLIENT DESCRIPTION_XML MANUAL_PAGE
# Ends with "N passed, N failed"; exits 1 if anything failed, and skips (exit 0)
# when Xvfb, xdotool or import is missing (the daemon's part alone when the
# daemon is missing).

usage="usage: hack_test.sh HACK XCLIENT DESCRIPTION_XML MANUAL_PAGE"
HACK=${1:?$usage}
XCLIENT=${2:?$usage}
XML=${3:?$usage}
MANUAL=${4:?$usage}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" convert
W=640 H=480
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
CFG=$XH_DIR/cfg; mkdir -p "$CFG"

xh_group "the settings description's options"
# One "ARG VALUE" per line for each end of every slider, each choice and the
# check box, as the daemon's settings program would write them.
elements=$(tr '\n' ' ' <"$XML" | sed 's/</\n</g')
options=$(
    grep -o 'arg="--[a-z-]* %"[^>]*low="[0-9]*" high="[0-9]*"' <<<"$elements" |
        sed -E 's/arg="(--[a-z-]*) %".*low="([0-9]*)" high="([0-9]*)"/\1 \2\n\1 \3/'
    grep -oE 'arg-(set|unset)="[^"]*"' <<<"$elements" | sed -E 's/arg-(set|unset)="([^"]*)"/\2/'
)
count=$(grep -c . <<<"$options")
bad=
while read -r arg value; do
    # shellcheck disable=SC2086  # an option and its value, or a lone switch
    ORVANE_CONFIG_DIR=$CFG "$HACK" $arg $value --help >/dev/null 2>"$XH_DIR/opt.err" ||
        bad="$bad [$arg $value: $(head -n 1 "$XH_DIR/opt.err")]"
done <<<"$options"
xh_check "all $count option values of the description are accepted$bad" \
    test -z "$bad" -a "$count" -ge 15
bad=
for args in "--waves 31" "--effect 5" "--delay -1" "--rate abc" "--type" "--window-id 0x" "--blink"; do
    # shellcheck disable=SC2086
    "$HACK" $args >/dev/null 2>"$XH_DIR/bad.err"
    rc=$? lines=$(wc -l <"$XH_DIR/bad.err")
    [ "$rc" = 2 ] && [ "$lines" = 1 ] || bad="$bad [$args: exit $rc, $lines lines]"
done
xh_check "a bad value exits 2 with one line$bad" test -z "$bad"
name=$(sed -nE 's/.*<screensaver name="([^"]*)".*/\1/p' "$XML")
xh_check "the description names the hack \"$name\"" test "$name" = "$(basename "$HACK")"

xh_group "a window of the test's own"
X0=100 Y0=80
xh_run win "$XCLIENT" window $X0 $Y0 160 120 && xh_wait_line win '^0x' 10
WID=$XH_LINE
xh_screenshot "$SHOTS/before.png"
# The address sanitizer needs more address space than a limit on it leaves.
limited=1
ldd "$HACK" 2>/dev/null | grep -q libasan && limited=
# under_limit CMD...: CMD with 2 GB of address space, where a window of 32767x32767
# (6 GB for the screen, the window's surface and the image) does not fit.
under_limit() { if [ -n "$limited" ]; then (ulimit -v 2000000 && exec "$@"); else exec "$@"; fi; }
export -f under_limit; export limited
xh_run hack bash -c 'under_limit env ORVANE_CONFIG_DIR="$0" "$1" --window-id "$2"' "$CFG" "$HACK" "$WID"
# picture FILE: several colours, as the picture has even in a dark palette (a
# black or white fill has one).
picture() { (($(xh_img_colors "$1") > 4)); }
# window_covered FILE WxH+X+Y: no white left in that part of the shot, and a
# picture instead: more than one colour (a fill has one), moving since the look
# before (its palette flows). In a window this small an image can have as few
# as four colours, and it is held for its image duration.
window_covered() {
    local white colours moved=
    white=$(timeout 30 convert "$1" -crop "$2" +repage -fill black +opaque white -colorspace Gray \
        -format '%[fx:mean]' info:) &&
        colours=$(timeout 30 convert "$1" -crop "$2" +repage -format '%k' info:) || return 1
    [ -n "$XH_SHOT_PREV" ] && moved=$(xh_img_diff_frac "$XH_SHOT_PREV" "$1" "$2")
    XH_SEEN="white $white, $colours colours, ${moved:-?} of it changed since the look before"
    xh_fcmp "$white" '<' 0.01 && ((colours > 1)) && [ -n "$moved" ] && xh_fcmp "$moved" '>' 0
}
# inside WxH+X+Y A B: the pixels that differ between the shots lie within the box.
inside() {
    local box; box=$(xh_img_diff_box "$2" "$3")
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [[ $1 =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    ((x >= BASH_REMATCH[3] && y >= BASH_REMATCH[4] && x + w <= BASH_REMATCH[3] + BASH_REMATCH[1] &&
        y + h <= BASH_REMATCH[4] + BASH_REMATCH[2]))
}
xh_check_shot "the picture covers the window" "$SHOTS/drawn.png" 30 window_covered "160x120+$X0+$Y0"
xh_check "and nothing outside it" inside "160x120+$X0+$Y0" "$SHOTS/before.png" "$SHOTS/drawn.png"
xh_xdotool windowsize "$WID" 240 180
xh_check_shot "after a resize it covers the larger window" "$SHOTS/resized.png" 30 window_covered \
    "240x180+$X0+$Y0"
xh_check "and still nothing outside it" inside "240x180+$X0+$Y0" "$SHOTS/before.png" "$SHOTS/resized.png"
xh_check "the hack keeps running with its window" xh_running hack
if [ -n "$limited" ]; then
    xh_xdotool windowsize "$WID" 32767 32767
    xh_check "a window grown too large for the memory gets one line" \
        xh_wait_line -e hack 'not enough memory for a 32767x32767 screen' 20
    xh_run big bash -c 'under_limit env ORVANE_CONFIG_DIR="$0" "$1" --window-id "$2"' "$CFG" "$HACK" "$WID"
    xh_check "a hack started on it ends at once with status 1 and one line" \
        eval 'xh_wait_exit big 20 && [ "$XH_RC" = 1 ] && [ "$(wc -l <"$XH_DIR/p.big/err")" = 1 ] &&
            grep -q "not enough memory for a 32767x32767 screen" "$XH_DIR/p.big/err"'
    xh_xdotool windowsize "$WID" 30000 30000
    xh_xdotool windowsize "$WID" 160 120
    xh_check_shot "the running one draws again when the window is small enough" "$SHOTS/again.png" 30 \
        window_covered "160x120+$X0+$Y0"
    xh_check "having said it once" test "$(wc -l <"$XH_DIR/p.hack/err")" = 1
else
    xh_skip "a window too large for the memory: no limit under the address sanitizer"
fi
xh_stop win 2
xh_check "the window's destruction ends it with status 0" \
    eval 'xh_wait_exit hack 20 && [ "$XH_RC" = 0 ]'
[ -n "$limited" ] || xh_check "without a word on stderr" test ! -s "$XH_DIR/p.hack/err"

xh_group "the root window"
root_drawn() { xh_screenshot "$SHOTS/root.png" && picture "$SHOTS/root.png"; }
# catches PID SIGNAL: the process has its own handler for the signal.
catches() {
    local mask; mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$1/status" 2>/dev/null) || return 1
    (((0x${mask:-0} >> ($(kill -l "$2") - 1)) & 1))
}
# Each ending signal: the hack lets go of what it holds and ends by the signal.
for signal in TERM INT HUP; do
    xh_run root env -u XSCREENSAVER_WINDOW ORVANE_CONFIG_DIR="$CFG" "$HACK" --root
    if [ $signal = TERM ]; then
        xh_check "--root without the daemon's window draws on the root window" xh_wait_until 20 root_drawn
    fi
    xh_pid root
    xh_wait_until 10 catches "$XH_PID" $signal
    kill -$signal "$XH_PID"
    xh_check "SIG$signal ends it by the signal, without a word" \
        eval 'xh_wait_exit root 10 && [ "$XH_RC" = $((128 + $(kill -l $signal))) ] &&
            test ! -s "$XH_DIR/p.root/err"'
done

xh_group "under the screen-saver daemon"
daemon_part() {
    local user run=() env home=$XH_DIR/home bin=$XH_DIR/bin
    if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
        echo "the daemon (Debian's xscreensaver) is not installed"
        xh_skip "the daemon: not installed"; return
    fi
    user=$(id -un)
    if [ "$(id -u)" = 0 ]; then
        user=orvane-test
        id "$user" >/dev/null 2>&1 || useradd -m "$user" || { xh_skip "the daemon: no user of our own"; return; }
        run=(runuser -u "$user" --)
    fi
    # The user reaches its home and the hack, both under the test's folder.
    chmod 711 "$XH_DIR"
    mkdir -p "$home/cfg" "$bin"
    cp "$HACK" "$bin/$name"
    # A decoy: the daemon must run the hack, never the program itself.
    printf '#!/bin/sh\ntouch %s/decoy-ran\n' "$home" >"$bin/orvane"
    chmod 755 "$bin" "$bin/$name" "$bin/orvane"
    # The line as a reader of the manual page sees it and pastes it, in a UTF-8
    # terminal or a plain one; it names the hack and the options of its
    # description. The hack is given by its full path, so that an installed
    # package's is not found first.
    local label args line pasted
    label=$(sed -nE 's/.*<screensaver [^>]*_label="([^"]*)".*/\1/p' "$XML")
    args=$(sed -nE 's/.*<command arg="([^"]*)".*/\1/p' "$XML" | tr '\n' ' ')
    line=$(groff -man -Tutf8 "$MANUAL" 2>/dev/null | grep -m1 '^ *programs:' | sed 's/^ *//')
    xh_check "the manual page shows the programs: line to paste" \
        test "$line" = "programs: \"$label\" $name $args\\n"
    xh_check "and shows it so in a plain terminal too" \
        test "$(groff -man -Tascii "$MANUAL" 2>/dev/null | grep -m1 '^ *programs:' | sed 's/^ *//')" = "$line"
    pasted=${line/ $name / $bin/$name }
    printf '%s\n' 'mode: one' 'selected: 0' 'splash: False' 'lock: False' 'fade: False' \
        'unfade: False' 'timeout: 0:30:00' "$pasted" >"$home/.xscreensaver"
    [ "$(id -u)" = 0 ] && chown -R "$user" "$home"
    env=(env -i HOME="$home" DISPLAY="$XH_DISPLAY" PATH="$bin:/usr/bin:/bin" ORVANE_CONFIG_DIR="$home/cfg")
    command_() { "${run[@]}" "${env[@]}" timeout 10 xscreensaver-command "$@" >/dev/null 2>&1; }
    xh_run daemon "${run[@]}" "${env[@]}" xscreensaver -no-splash -verbose
    xh_check "the daemon answers" xh_wait_until 30 command_ -time || return
    hack_pid() { HACK_PID=$(pgrep -u "$user" -x "$name" | head -n 1); [ -n "$HACK_PID" ]; }
    no_hack() { ! pgrep -u "$user" -x "$name" >/dev/null; }
    command_ -activate
    xh_check "-activate starts our hack" xh_wait_until 30 hack_pid || return
    xh_check "the one in our folder" test "$(readlink "/proc/$HACK_PID/exe")" = "$bin/$name"
    shown() { xh_screenshot "$SHOTS/d1.png" && picture "$SHOTS/d1.png"; }
    moving() { xh_screenshot "$SHOTS/d2.png" && xh_fcmp "$(xh_img_diff_frac "$SHOTS/d1.png" "$SHOTS/d2.png")" '>' 0.01; }
    xh_check "our picture is on the screen (not black)" xh_wait_until 30 shown
    xh_check "and it changes over time" xh_wait_until 30 moving
    local first=$HACK_PID
    command_ -cycle
    cycled() { ! kill -0 "$first" 2>/dev/null && hack_pid && [ "$HACK_PID" != "$first" ]; }
    xh_check "-cycle ends our process and starts a new one" xh_wait_until 30 cycled
    ended_ok() { grep -qE "pid $first \(([^)]*/)?$name\) exited normally with SIGTERM\$" "$XH_DIR/p.daemon/err"; }
    xh_check "the daemon saw the ended one end by its signal, not abnormally" xh_wait_until 10 ended_ok
    command_ -deactivate
    xh_check "-deactivate ends our process" xh_wait_until 30 no_hack
    command_ -exit
    xh_wait_exit daemon 30
    only_ours_gone() { ! pgrep -u "$user" -f "$bin/" >/dev/null && no_hack; }
    xh_check "nothing of ours is left running" xh_wait_until 10 only_ours_gone
    xh_check "the program itself was never started" test ! -e "$home/decoy-ran"
}
daemon_part

xh_summary
