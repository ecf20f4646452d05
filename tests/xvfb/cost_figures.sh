#!/usr/bin/env bash
# The cost of holding a finished image, side by side with the wave-interference
# hack of the X11 screen-saver collection at its defaults, on one Xvfb per
# screen size: CPU seconds per wall second of each program and of the X
# server meanwhile, the program's wakes (voluntary context switches) per
# second, `orvane /s`'s time to its first frame and its peak memory. Prints
# FIGURE lines and a table; judges nothing but that each program ran.
# With the backend probe, also the floor under orvane's figures: the SDL
# backend alone converting and sending a finely grained picture (the
# conversion's hardest case) as often as orvane shows a held picture, with
# no saver behind it.
# Usage: cost_figures.sh ORVANE [PROBE]
#   CPU_SECS=10             seconds each measurement lasts
#   ORVANE_FIGURES_FULL=1   also 3840x2160 and Rate 100 (about three minutes more)
# Skips (exit 0) when Xvfb or xdotool is missing; without the hack (Debian's
# xscreensaver-data-extra) only orvane's figures are printed.

ORVANE=${1:?usage: cost_figures.sh ORVANE [PROBE]}
PROBE=${2:-}
CPU_SECS=${CPU_SECS:-10}
PEER=/usr/libexec/xscreensaver/interference
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xdpyinfo

sizes=(1280x720 1920x1080)
rates=(38)
if [ "${ORVANE_FIGURES_FULL:-0}" = 1 ]; then
    sizes+=(3840x2160)
    rates+=(100)
fi
[ -x "$PEER" ] || echo "the peer hack ($PEER, Debian's xscreensaver-data-extra) is not installed: orvane's figures only"

# switches PID: voluntary context switches so far, the program's wakes.
switches() {
    local n=0 f
    for f in /proc/"$1"/task/*/status; do
        n=$((n + $(awk '/^voluntary_ctxt_switches:/ {print $2}' "$f" 2>/dev/null || echo 0)))
    done
    echo "$n"
}

# measure NAME LABEL: CPU of NAME and of the X server over CPU_SECS, and
# NAME's wakes; sets CPU, XCPU and WAKES, prints FIGURE lines.
measure() {
    local out s0 s1
    xh_pid "$1" || return 1
    s0=$(switches "$XH_PID")
    out=$(xh_cpu "$CPU_SECS" "$1" xvfb) || return 1
    s1=$(switches "$XH_PID")
    CPU=$(awk 'NR == 1 {print $2}' <<<"$out")
    XCPU=$(awk 'NR == 2 {print $2}' <<<"$out")
    WAKES=$(awk -v a="$s0" -v b="$s1" -v s="$CPU_SECS" 'BEGIN {printf "%.0f", (b - a) / s}')
    echo "FIGURE cpu_$2 $CPU"
    echo "FIGURE xserver_cpu_$2 $XCPU"
    echo "FIGURE wakes_per_s_$2 $WAKES"
}

# Runs outside xh_cpu's subshell: xh_cpu reports through XH_CPU, which a
# subshell would lose, but the printed lines are all measure needs.
rows=()
for size in "${sizes[@]}"; do
    W=${size%x*} H=${size#*x}
    xh_group "$size"
    if ! xh_start_x "$W" "$H"; then xh_fail "Xvfb $size"; continue; fi
    xh_mouse_move $((W / 2)) $((H / 2))
    for rate in "${rates[@]}"; do
        cfg=$XH_DIR/cfg.$size.$rate
        mkdir -p "$cfg"
        printf '[Screen Saver.Orvane]\nRate=%s\nDelay=1000\n' "$rate" >"$cfg/control.ini"
        label=orvane_${size}_rate$rate
        xh__now_us; t0=$XH__NOW
        xh_run o env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$cfg" ORVANE_READY_FD=1 "$ORVANE" /s
        if ! xh_wait_line o '^READY' 20; then xh_fail "$label: no first frame"; xh_stop o 2; continue; fi
        xh__now_us; ready=$(((XH__NOW - t0) / 1000))
        # The first image is painted in about 0.6 s at 1080p (four times that
        # at 4K); the hold's palette steps are what is measured.
        sleep $((W >= 3840 ? 6 : 3))
        if measure o "$label"; then
            xh_pid o
            hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$XH_PID/status")
            echo "FIGURE first_frame_ms_$label $ready"
            echo "FIGURE peak_rss_kb_$label $hwm"
            xh_ok "$label ran ${CPU_SECS} s"
            rows+=("$size|orvane /s, Rate $rate|$CPU|$XCPU|$WAKES|$ready ms|$((hwm / 1024)) MB")
            eval "ours_${W}_$rate=$CPU"
        else xh_fail "$label kept running for the measurement"; fi
        xh_stop o 2
    done
    if [ -n "$PROBE" ]; then
        for rate in "${rates[@]}"; do
            # A held picture's frames: one per palette step at Rate 38 (every
            # 64 ms), at most 30 a second when the steps come faster.
            every=$((rate >= 100 ? 33 : 64))
            label=floor_${size}_every${every}ms
            xh_run floor env XDG_RUNTIME_DIR="$RUNTIME" "$PROBE" --grain --rotate-ms "$every" --seconds $((CPU_SECS + 30))
            if ! xh_wait_line floor '^READY' 20; then xh_fail "$label: no first frame"; xh_stop floor 2; continue; fi
            sleep 2
            if measure floor "$label"; then
                xh_ok "$label ran ${CPU_SECS} s"
                rows+=("$size|backend alone, grainy picture, a frame every $every ms|$CPU|$XCPU|$WAKES||")
            else xh_fail "$label kept running for the measurement"; fi
            xh_stop floor 2
        done
    fi
    if [ -x "$PEER" ]; then
        label=peer_$size
        xh_run peer "$PEER" -root
        sleep 2
        if measure peer "$label"; then
            xh_ok "$label ran ${CPU_SECS} s"
            rows+=("$size|peer hack, defaults|$CPU|$XCPU|$WAKES||")
            for rate in "${rates[@]}"; do
                eval "ours=\${ours_${W}_$rate:-}"
                [ -n "$ours" ] && echo "FIGURE ratio_${size}_rate$rate $(awk -v a="$ours" -v b="$CPU" 'BEGIN {printf "%.3f", (b > 0 ? a / b : 0)}')"
            done
        else xh_fail "$label kept running for the measurement"; fi
        xh_stop peer 2
    fi
    xh_stop_x
done

echo
echo "| screen | program | CPU s/s | X server s/s | wakes/s | first frame | peak memory |"
echo "|---|---|---|---|---|---|---|"
for row in "${rows[@]}"; do echo "| ${row//|/ | } |"; done
echo
xh_summary
