# Wayland compositors on our own Xvfb, for running the program natively under
# them: weston's X11 backend, and sway's (wlroots') as an unprivileged user,
# which sway needs. Each output is a window on the Xvfb, moved side by side, so
# a screenshot of the Xvfb shows every output where the compositor lays it
# out, and xdotool on the Xvfb drives the compositor's seat.
# Usage (after begin.sh): . compositors.sh
#   start_weston NAME W H COUNT / start_sway NAME W H COUNT: the compositor
#   runs as xh program NAME with COUNT outputs of W x H, with XWayland; sets
#   WL_SOCKET, WL_RUNTIME, XWAYLAND (its X display, started on its first
#   client) and WL_WHY (why it did not start). start_sway returns 2 when sway
#   rejects its configuration (a fault of the test's, not of the machine's).
#   "${WL_AS[@]}" CMD...: CMD as the compositor's client (its user, socket
#   and runtime folder; nothing else of the test's environment).
#   client_copy FILE...: copies of the programs in a folder the client may
#   read, whatever the folders above the checkout allow; sets CLIENT_BIN.

WL_USER=
WL_SOCKET=
WL_RUNTIME=
XWAYLAND=

# Sway runs as this user when the test runs as root.
SWAY_USER=orvane-wayland

# user_dir PATH: a folder the client user may write to.
user_dir() {
    mkdir -p "$1" && chmod 700 "$1" || return 1
    [ -z "$WL_USER" ] || chown "$WL_USER:" "$1"
}

# client_copy FILE...: a home folder may be closed to other users (0700 on
# Debian), and the client user runs what the test gives it from here.
client_copy() {
    CLIENT_BIN=$XH_DIR/bin
    mkdir -p "$CLIENT_BIN" && chmod 755 "$CLIENT_BIN" && cp "$@" "$CLIENT_BIN"/ || return 1
    local file
    for file in "$@"; do chmod 755 "$CLIENT_BIN/$(basename "$file")"; done
}

# client_prefix: sets WL_AS, the command prefix that runs a program as the
# compositor's client: with its socket and runtime folder, as its user.
client_prefix() {
    local vars=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$WL_RUNTIME" XDG_RUNTIME_DIR="$WL_RUNTIME")
    [ -n "$WL_SOCKET" ] && vars+=(WAYLAND_DISPLAY="$WL_SOCKET")
    if [ -n "$WL_USER" ]; then
        WL_AS=(setpriv --reuid="$WL_USER" --regid="$(id -g "$WL_USER")" --init-groups env -i "${vars[@]}")
    else
        WL_AS=(env -i "${vars[@]}")
    fi
}

# place_outputs W H COUNT: the compositor's output windows on the Xvfb, side
# by side in the order they were made (the order of the compositor's layout).
place_outputs() {
    local until=$((SECONDS + 15)) ids=() i
    while [ $SECONDS -le $until ]; do
        mapfile -t ids < <(DISPLAY=$XH_DISPLAY timeout 5 xwininfo -root -children 2>/dev/null |
            awk -v size="$1x$2" '$1 ~ /^0x/ && index($0, size "+") {print $1}' | sort)
        [ ${#ids[@]} -ge "$3" ] && break
        sleep 0.1
    done
    [ ${#ids[@]} -ge "$3" ] || return 1
    for i in "${!ids[@]}"; do
        DISPLAY=$XH_DISPLAY timeout 5 xdotool windowmove "${ids[i]}" $((i * $1)) 0 || return 1
    done
}

# wait_socket SECONDS: until the compositor's socket is there.
wait_socket() {
    local until=$((SECONDS + $1))
    while [ $SECONDS -le $until ]; do
        [ -S "$WL_RUNTIME/$WL_SOCKET" ] && return 0
        sleep 0.1
    done
    return 1
}

# desktop_up FILE W H COUNT: a shot in which each of the COUNT outputs shows
# its panel (more than one colour in its top rows) and nothing moves since the
# look before (weston fades its outputs in as it starts).
desktop_up() {
    local i n
    for ((i = 0; i < $4; i++)); do
        n=$(timeout 30 convert "$1" -crop "${2}x20+$((i * $2))+0" +repage -format '%k' info:) || return 1
        XH_SEEN="output $((i + 1)): $n colours in its top rows"
        ((n > 1)) || return 1
    done
    xh_shot_still "$1" "$(($2 * $4))x$3+0+0"
}
# wait_desktop W H COUNT: until the outputs show their panels, still (<= 10 s;
# a desktop that does not come up is for the checks to find).
wait_desktop() { xh_wait_shot "$XH_DIR/desktop.bmp" 10 desktop_up "$@" || true; }

start_weston() {
    local name=$1 w=$2 h=$3 count=$4
    WL_USER= WL_SOCKET=orvane-$name WL_RUNTIME=$XH_DIR/runtime-$name
    user_dir "$WL_RUNTIME" || { WL_WHY="no runtime folder"; return 1; }
    client_prefix
    # Software rendering, no idle blanking of its own.
    xh_run "$name" env XDG_RUNTIME_DIR="$WL_RUNTIME" weston --backend=x11-backend.so --use-pixman \
        --width="$w" --height="$h" --output-count="$count" --socket="$WL_SOCKET" --idle-time=0 \
        --xwayland
    if ! wait_socket 15; then WL_WHY=$(xh_err "$name" | tail -n 1); return 1; fi
    XWAYLAND=
    xh_wait_line -e "$name" 'xserver listening on display :[0-9]+' 15 && XWAYLAND=:${XH_LINE##*:}
    place_outputs "$w" "$h" "$count" || { WL_WHY="its outputs did not show"; return 1; }
    # The shell's panel comes a moment after the socket.
    wait_desktop "$w" "$h" "$count"
}

# The user sway runs as: the test's own when it is not root, else one made
# for it (sway does not run as root).
sway_user() {
    WL_USER=
    [ "$(id -u)" -ne 0 ] && return 0
    command -v setpriv >/dev/null || { WL_WHY="setpriv is missing"; return 1; }
    if ! id "$SWAY_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
            "$SWAY_USER" 2>/dev/null || id "$SWAY_USER" >/dev/null 2>&1 ||
            { WL_WHY="cannot make the user $SWAY_USER"; return 1; }
    fi
    WL_USER=$SWAY_USER
    # Its folders are under ours.
    chmod 711 "$XH_DIR"
}

start_sway() {
    local name=$1 w=$2 h=$3 count=$4 i config
    sway_user || return 1
    WL_RUNTIME=$XH_DIR/runtime-$name
    user_dir "$WL_RUNTIME" || { WL_WHY="no runtime folder"; return 1; }
    config=$XH_DIR/$name.config
    {
        # XWayland, started when its first X client comes.
        echo "xwayland enable"
        for ((i = 0; i < count; i++)); do
            echo "output X11-$((i + 1)) resolution ${w}x$h position $((i * w)) 0 bg #204060 solid_color"
        done
        # A panel on every output, as a desktop has (sway 1.7 takes a bar
        # block on lines of its own only).
        echo 'bar {'
        echo '    position top'
        echo '    status_command while true; do date +%T; sleep 1; done'
        echo '}'
    } >"$config"
    chmod 644 "$config"
    WL_SOCKET=
    client_prefix
    # XWayland's display: the X socket sway makes (tests of this kind run one at a time).
    local sockets
    sockets=$(ls /tmp/.X11-unix 2>/dev/null)
    xh_run "$name" "${WL_AS[@]}" DISPLAY="$XH_DISPLAY" WLR_BACKENDS=x11 WLR_X11_OUTPUTS="$count" \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$config"
    local until=$((SECONDS + 15))
    while [ $SECONDS -le $until ] && [ -z "$WL_SOCKET" ]; do
        WL_SOCKET=$(cd "$WL_RUNTIME" && ls wayland-[0-9]* 2>/dev/null | grep -v lock | head -n 1)
        xh_running "$name" || break
        sleep 0.1
    done
    if [ -z "$WL_SOCKET" ]; then WL_WHY=$(xh_err "$name" | grep -v '^\s*$' | tail -n 1); return 1; fi
    client_prefix
    place_outputs "$w" "$h" "$count" || { WL_WHY="its outputs did not show"; return 1; }
    # The bar comes a moment after the outputs, once the configuration is read.
    wait_desktop "$w" "$h" "$count"
    if xh_err "$name" | grep -q 'Error on line'; then
        WL_WHY="sway rejects its configuration: $(xh_err "$name" | grep 'Error on line' | head -n 1)"
        return 2
    fi
    XWAYLAND=$(comm -13 <(sort <<<"$sockets") <(ls /tmp/.X11-unix 2>/dev/null | sort) | head -n 1)
    XWAYLAND=${XWAYLAND:+:${XWAYLAND#X}}
}
