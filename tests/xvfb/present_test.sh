#!/usr/bin/env bash
# The SDL backend on a private Xvfb, driven as a user would through
# orvane-backend-probe: picture, palette changes, pacing, dismissal input,
# painting in bands, cursor, grabs, pointer warps, and CPU use at 1920x1080
# (reported, not judged).
# Usage: present_test.sh PROBE      CPU_SECS=10 sets the CPU measurement length.
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed, and
# skips (exit 0) when Xvfb or xdotool is missing.

PROBE=${1:?usage: present_test.sh PROBE}
CPU_SECS=${CPU_SECS:-10}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xdpyinfo
W=1280 H=720
xh_start_x -f $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
CX=$((W / 2)) CY=$((H / 2))

# start [PROBE-OPTIONS...]: pointer to the centre, probe up and settled; PRE is
# put in front of the probe (e.g. env VAR=x).
PRE=()
start() {
    xh_mouse_move "$CX" "$CY" || return 1
    xh__now_us; T0=$XH__NOW
    xh_run p "${PRE[@]}" "$PROBE" "$@" || return 1
    xh_wait_line p '^READY' 10 || return 1
    xh__now_us; READY_MS=$(((XH__NOW - T0) / 1000))
    xh_window p 5 || return 1
    xvfb_wait_focus 2 || true  # keys are checked by the tests themselves
    # (The probe measures moves from where the pointer was as it opened, and
    # each move by the place it carries: the test may move it at once.)
}
exits_with() { xh_wait_exit p "$2" && [ "$XH_RC" = "$1" ]; }
finish() { xh_running p && xh_stop p 2; return 0; }
stat_field() { grep -o "$1=[^ ]*" "$XH_DIR/p.p/err" | tail -n 1 | cut -d= -f2; }

# ----------------------------------------------------------------------------
xh_group "picture"
if start --rotate-ms 50; then
    xh_ok "READY after the first frame (${READY_MS} ms from start)"
    xh_check "window covers the screen ($XH_WIN_X,$XH_WIN_Y ${XH_WIN_W}x$XH_WIN_H)" \
        test "$XH_WIN_X,$XH_WIN_Y,${XH_WIN_W}x$XH_WIN_H" = "0,0,${W}x$H"
    xh_screenshot "$SHOTS/a1.png"
    dark=$(xh_img_dark_frac "$SHOTS/a1.png" 20)
    xh_check "the gradient reaches every pixel: $dark darker than 20% grey" xh_fcmp "$dark" "==" 0
    colors=$(xh_img_colors "$SHOTS/a1.png")
    xh_check "one colour per system entry, shown 1:1: $colors colours (200..236)" \
        eval '[ "$colors" -ge 200 ] && [ "$colors" -le 236 ]'
    tl=$(xh_img_pixel "$SHOTS/a1.png" 0 0) br=$(xh_img_pixel "$SHOTS/a1.png" $((W - 1)) $((H - 1)))
    xh_check "corners show different entries ($tl, $br)" test "$tl" != "$br"
    xh_check_shot "palette rotation reaches the screen: more than 0.9 of the pixels change" \
        "$SHOTS/a2.png" 10 xh_shot_differs "$SHOTS/a1.png" 0.9
else
    xh_fail "READY within 10 s ($(xh_err p | tail -n 2))"
fi
finish

xh_group "a first frame mostly of one colour: filled by the server, its other rows sent"
if start --rotate-ms 0 --first-plain; then
    xh_screenshot "$SHOTS/plain1.png"
    colors=$(xh_img_colors "$SHOTS/plain1.png")
    top=$(xh_img_pixel "$SHOTS/plain1.png" $((W - 1)) $((H / 8 - 1)))
    below=$(xh_img_pixel "$SHOTS/plain1.png" 0 $((H / 8)))
    xh_check "two colours, the top eighth's and the rest's: $colors ($top above $below)" \
        eval '[ "$colors" = 2 ] && [ "$top" != "$below" ]'
    dark=$(xh_img_dark_frac "$SHOTS/plain1.png" 20)
    xh_check "no pixel left black: $dark darker than 20% grey" xh_fcmp "$dark" "==" 0
    # Unmapped, the window maps itself again and is exposed whole: what is
    # sent then must be the frame, though its surface was never written.
    xh_xdotool windowunmap "$XH_WID"
    xh_check_shot "shown again whole after an unmap" "$SHOTS/plain2.png" 10 \
        xh_shot_same "$SHOTS/plain1.png"
else xh_fail "start with --first-plain"; fi
finish

xh_group "painting: only the rows drawn into are converted, and exactly those"
BANDS=10
if start --rotate-ms 0 --paint-bands $BANDS; then
    if xh_wait_line p '^PAINTED' 10; then
        # The last band shown reaches the screen.
        xh_wait_shot "$SHOTS/bands.png" 10 xh_shot_colors -eq $BANDS
        colors=$(xh_img_colors "$SHOTS/bands.png")
        xh_check "nothing of the first picture is left: $colors colours for $BANDS bands" test "$colors" = $BANDS
        # Each band's first and last rows, where a row converted too few or
        # too many would show the first picture or a neighbour's colour.
        edges=
        for ((k = 0; k < BANDS; k++)); do
            top=$((k * H / BANDS)) last=$(((k + 1) * H / BANDS - 1))
            a=$(xh_img_pixel "$SHOTS/bands.png" $((W - 1)) $top) b=$(xh_img_pixel "$SHOTS/bands.png" 0 $last)
            [ "$a" = "$b" ] || edges="$edges band $k: $a/$b"
            [ -n "${prev:-}" ] && [ "$prev" = "$a" ] && edges="$edges band $k like band $((k - 1))"
            prev=$a
        done
        xh_check "every band fills its rows to the edges${edges:+ ($edges)}" test -z "$edges"
    else xh_fail "the bands are painted (no PAINTED in 10 s)"; fi
    xh_stop p 2
    converted=$(stat_field converted_px)
    # The first frame whole, then each band's rows (a band that came while a
    # frame was owed goes out with the next): about two screens, where
    # converting every pixel each time would be eleven.
    xh_check "converted about two screens of pixels, not a screen per band (${converted:-?} for $((W * H)) a screen)" \
        eval '[ "${converted:-0}" -ge $((W * H)) ] && [ "${converted:-0}" -lt $((3 * W * H)) ]'
else xh_fail "start with --paint-bands"; fi
finish

xh_group "pacing: presents at most once per refresh, owed presents paid"
if start --rotate-ms 2 --seconds 2; then
    xh_wait_exit p 5
    presents=$(stat_field presents) deferred=$(stat_field deferred)
    # Frames that differ only in their colours go out at most 30 times a
    # second: 2 s give about 60; the palette changes 1000 times, so a frame
    # must still go out at nearly every chance.
    xh_check "palette changed every 2 ms for 2 s: $presents frames (45..65), $deferred deferred" \
        eval '[ "${presents:-0}" -ge 45 ] && [ "${presents:-0}" -le 65 ] && [ "${deferred:-0}" -gt 0 ]'
    xh_check "--seconds runs out: exit 3 (got $XH_RC)" test "$XH_RC" = 3
else xh_fail "start for pacing"; fi
finish
if start --rotate-ms 0; then
    sleep 1
    xh_running p && xh_stop p 2
    presents=$(stat_field presents)
    # once, plus once more for each expose the server sends as the window maps
    xh_check "a still screen is not presented again and again ($presents frames in 1 s, 1..3)" \
        eval '[ "${presents:-0}" -ge 1 ] && [ "${presents:-0}" -le 3 ]'
else xh_fail "start for the still screen"; fi
finish

# ----------------------------------------------------------------------------
xh_group "dismissal input"
for k in a Escape space Shift_L Control_L Alt_L F1 Left; do
    if start; then
        xh_key "$k"
        xh_check "key $k: exits 0" exits_with 0 2
    else xh_fail "start for key $k"; fi
    finish
done
# button 8 is back (X1): it must dismiss too
for b in 1 2 3 8; do
    if start; then
        xh_click "$b"
        xh_check "button $b: exits 0" exits_with 0 2
    else xh_fail "start for button $b"; fi
    finish
done
if start; then
    xh_click 4
    xh_check "wheel (X button 4) is not a button press: still running" xh_stays_running p 0.7
else xh_fail "start for the wheel"; fi
finish
# moves: steps, then whether it must still run; a table of |dx|+|dy| cases
move_case() { # LABEL EXPECT(run|exit) DX,DY...
    local label=$1 expect=$2; shift 2
    if ! start; then xh_fail "start for $label"; finish; return; fi
    local step
    for step in "$@"; do xh_mouse_move_rel "${step%,*}" "${step#*,}"; done
    if [ "$expect" = run ]; then xh_check "$label: still running" xh_stays_running p 0.6
    else xh_check "$label: exits 0" exits_with 0 2; fi
    finish
}
move_case "3 px right" run 3,0
move_case "2 right, 1 down (3 px)" run 2,0 0,1
move_case "4 px right" exit 4,0
move_case "diagonal 2,2 (4 px)" exit 2,2
move_case "1 px at a time, 4 px away" exit 1,0 1,0 1,0 1,0
move_case "out 3 px and back, up 3 and back" run 3,0 -3,0 0,-3 0,3

# ----------------------------------------------------------------------------
xh_group "saver mode: cursor and grabs"
xh_tool grab
xh_check "no grab before the probe starts ($XH_TOOL_OUT)" test "$XH_TOOL_OUT" = "pointer=Success keyboard=Success"
if start --rotate-ms 0; then
    xh_tool cursor; cur=$XH_TOOL_OUT
    xh_check "cursor hidden: XFixes image has no opaque pixel ($cur)" eval '[[ $cur == *" opaque=0 "* ]]'
    xh_screenshot "$SHOTS/c.png"; xh_fb_snapshot "$SHOTS/cfb.png"
    fbdiff=$(xh_img_diff_frac "$SHOTS/c.png" "$SHOTS/cfb.png")
    xh_check "nothing drawn over the picture on the framebuffer (diff $fbdiff)" xh_fcmp "$fbdiff" "==" 0
    xh_wait_until 5 xh_grabbed
    xh_check "pointer and keyboard grabbed ($XH_TOOL_OUT)" xh_grabbed
    redirect=$(DISPLAY=$XH_DISPLAY timeout 5 xwininfo -id "$XH_WID" -all 2>/dev/null |
        sed -n 's/^ *Override Redirect State: *//p')
    xh_check "no window manager may take it: override-redirect ($redirect)" test "$redirect" = yes
    xh_key a
    xh_check "keys reach the grabbing window: exits 0" exits_with 0 2
    xh_tool grab
    xh_check "grabs released at exit ($XH_TOOL_OUT)" test "$XH_TOOL_OUT" = "pointer=Success keyboard=Success"
else xh_fail "start in saver mode"; fi
finish
if start --rotate-ms 0 --no-saver; then
    xh_tool cursor; cur=$XH_TOOL_OUT
    xh_check "control, saver mode off: cursor visible ($cur)" eval '[[ $cur != *" opaque=0 "* ]]'
    xh_tool grab
    xh_check "control, saver mode off: no grabs ($XH_TOOL_OUT)" test "$XH_TOOL_OUT" = "pointer=Success keyboard=Success"
    # The probe's one window of the layer covers the screen: so does its
    # desktop window.
    xh_check "saver mode off, one window of the layer over the screen: a window over the whole screen ($XH_WIN_X,$XH_WIN_Y ${XH_WIN_W}x$XH_WIN_H)" \
        test "$XH_WIN_X,$XH_WIN_Y,${XH_WIN_W}x$XH_WIN_H" = "0,0,${W}x$H"
    if command -v xprop >/dev/null; then
        state=$(DISPLAY=$XH_DISPLAY timeout 5 xprop -id "$XH_WID" _NET_WM_STATE 2>/dev/null)
        xh_check "saver mode off: not above other windows ($state)" eval '[[ $state != *_NET_WM_STATE_ABOVE* ]]'
    fi
else xh_fail "start without saver mode"; fi
finish

# ----------------------------------------------------------------------------
xh_group "pointer position and warps"
pos_case() { # X Y
    xh_mouse_move "$1" "$2" || { xh_fail "pointer to $1,$2"; return; }
    xh_run p "$PROBE" --print-pos
    if exits_with 0 5; then
        xh_check "cursorPos before any window at $1,$2: $(xh_out p)" test "$(xh_out p)" = "POS $1 $2"
    else xh_fail "--print-pos exits 0 (got ${XH_RC:-still running})"; fi
    finish
}
pos_case $((W - 1)) $((H - 1))
pos_case 0 0
pos_case 17 301
warp_case() { # TARGET-X TARGET-Y EXPECT-X EXPECT-Y
    if ! start --warp "$1,$2"; then xh_fail "start with --warp $1,$2"; finish; return; fi
    xh_wait_line p '^MOVE' 2
    xh_mouse_pos
    xh_check "warp to $1,$2 puts the pointer at $3,$4 (server: $XH_MOUSE_X,$XH_MOUSE_Y)" \
        test "$XH_MOUSE_X,$XH_MOUSE_Y" = "$3,$4"
    # A second report, or an end, would come within a few frames.
    xh_stays_running p 0.3
    local moves
    moves=$(grep -c "^MOVE $3 $4\$" "$XH_DIR/p.p/out")
    xh_check "the warp is reported as one move to $3,$4, not ended by it ($moves reported)" \
        eval '[ "$moves" = 1 ] && xh_running p'
    xh_mouse_move_rel -4 0
    xh_check "a 4 px move after the warp ends it" exits_with 0 2
    finish
}
warp_case 100 200 100 200
warp_case 5000 -7 $((W - 1)) 0

# ----------------------------------------------------------------------------
xh_group "test hook and failure"
xh_mouse_move "$CX" "$CY"
xh_run p bash -c 'exec 3>"$1"; shift; ORVANE_READY_FD=3 exec "$@"' _ "$XH_DIR/ready_fd" "$PROBE"
if xh_wait_line p '^READY' 10; then
    # The frames go on (one every 50 ms): a READY for each would be there by then.
    xh_stays_running p 0.3
    xh_check "ORVANE_READY_FD gets exactly one READY line ($(tr '\n' '|' <"$XH_DIR/ready_fd"))" \
        test "$(cat "$XH_DIR/ready_fd")" = READY
else xh_fail "start with ORVANE_READY_FD"; fi
finish
xh_run p env -u DISPLAY "$PROBE"
if exits_with 2 5; then
    xh_check "no DISPLAY: exit 2 with one line on stderr ($(xh_err p))" \
        eval '[ "$(xh_err p | wc -l)" = 1 ] && [ -z "$(xh_out p)" ]'
else xh_fail "no DISPLAY: exit 2 (got ${XH_RC:-still running})"; fi
finish

# ----------------------------------------------------------------------------
xh_group "CPU seconds per wall second at 1920x1080, palette at 20 Hz, ${CPU_SECS} s (reported)"
xh_stop_x
if xh_start_x 1920 1080; then
    CX=960 CY=540
    # The cover is drawn through shared memory; a window of the layer's
    # (saver mode off) takes the way ORVANE_PRESENT names.
    for path in x11-shm surface texture; do
        PRE=(env ORVANE_PRESENT=$path)
        options=(--rotate-ms 50)
        [ $path = x11-shm ] || options+=(--no-saver)
        if start "${options[@]}"; then
            sleep 1
            r=$(xh_cpu "$CPU_SECS" p xvfb | tr '\n' ' ')
            xh_key Escape; xh_wait_exit p 3
            echo "  cpu   $path: $r| $(grep STATS "$XH_DIR/p.p/err") | READY after ${READY_MS} ms"
            xh_check "$path path presents at 1920x1080 (path=$(stat_field path))" test "$(stat_field path)" = "$path"
        else xh_fail "start at 1920x1080 ($path)"; fi
        finish
    done
    PRE=()
else xh_fail "Xvfb 1920x1080"; fi

xh_summary
