# Sourced by the checks that run the real program under Xvfb and by scripts/screenshots:
# a private X display and a private D-Bus session bus, both ended when the script exits.
#
#   . scripts/lib/xsession.sh
#   xs_require Xvfb xdotool dbus-daemon     # exits 77 (skipped) when a tool is missing
#   xs_start [WIDTHxHEIGHT]                 # exports DISPLAY and DBUS_SESSION_BUS_ADDRESS
#   id=$(xs_wait_window "3 events" 10)      # window id once a visible window has that name
#   xs_cleanup_add "kill $pid"              # more to undo at exit

XS_CLEANUP=()

xs_cleanup() {
    local i
    for ((i = ${#XS_CLEANUP[@]} - 1; i >= 0; i--)); do
        eval "${XS_CLEANUP[$i]}" >/dev/null 2>&1 || true
    done
    XS_CLEANUP=()
}
trap xs_cleanup EXIT

xs_cleanup_add() { XS_CLEANUP+=("$1"); }

xs_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
            exit 77
        fi
    done
}

xs_start() {
    local size="${1:-1280x1024}" fifo display
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    local xpid=$!
    xs_cleanup_add "kill $xpid; wait $xpid"
    read -r -t 20 display <"$fifo" || { echo "xsession: Xvfb did not start" >&2; rm -f "$fifo"; exit 1; }
    rm -f "$fifo"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    local bus
    bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
    export DBUS_SESSION_BUS_ADDRESS="$(printf '%s\n' "$bus" | sed -n 1p)"
    xs_cleanup_add "kill $(printf '%s\n' "$bus" | sed -n 2p)"
}

# Prints the id of the first visible window whose name matches (a regular expression), waiting
# up to TIMEOUT seconds; fails when none shows.
xs_wait_window() {
    local name="$1" timeout="${2:-10}" id end
    end=$((SECONDS + timeout))
    while [ $SECONDS -lt $end ]; do
        id="$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "xsession: no visible window named '$name' within ${timeout}s" >&2
    return 1
}
