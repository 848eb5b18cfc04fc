# Sourced by the checks that run the real program under Xvfb and by scripts/screenshots:
# a private X display and a private D-Bus session bus, both ended when the script exits, and
# on request what a desktop adds to them (each also ended at exit).
#
#   . scripts/lib/xsession.sh
#   xs_require Xvfb xdotool dbus-daemon     # exits 77 (skipped) when a tool is missing
#   xs_start [WIDTHxHEIGHT|laptop]          # exports DISPLAY and DBUS_SESSION_BUS_ADDRESS;
#                                           # laptop is 1366x768; the default 1280x1024
#   xs_start_wm                             # openbox: focus, stacking, _NET_WM_STATE, struts
#   xs_start_notifications                  # dunst owns org.freedesktop.Notifications
#   xs_start_accessibility                  # the AT-SPI bus; Qt programs started after it
#                                           # expose their widgets (scripts/lib/atspi.py reads them)
#   xs_start_compositor                     # xcompmgr: translucent windows get an alpha channel
#   xs_start_desktop [SIZE]                 # all of the above (skips with 77 if one is missing)
#   id=$(xs_wait_window "3 events" 10)      # window id once a visible window has that name
#   xs_active_window                        # id of the window with the keyboard (openbox sets it)
#   xs_window_state ID                      # its _NET_WM_STATE atoms, one a line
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
    [ "$size" = laptop ] && size=1366x768
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    local xpid=$!
    xs_cleanup_add "kill $xpid; wait $xpid"
    read -r -t 20 display <"$fifo" || { echo "xsession: Xvfb did not start" >&2; rm -f "$fifo"; exit 1; }
    rm -f "$fifo"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS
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

# Waits up to TIMEOUT seconds for COMMAND to succeed; fails with WHAT when it never does.
xs_wait_for() {
    local what="$1" timeout="$2" end
    shift 2
    end=$((SECONDS + timeout))
    while [ $SECONDS -lt $end ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "xsession: $what within ${timeout}s" >&2
    return 1
}

xs_bus_has_name() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

xs_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Openbox with its stock configuration: it reads ~/.config/openbox, so a check that moved HOME
# keeps its own; the session manager is left out, nothing outlives the display.
# On a loaded machine (a sanitized suite running many checks at once) it may take long to come
# up, or end at once while the display is still settling: it is started again then, and what it
# said is shown when it never takes the display.
xs_start_wm() {
    xs_require openbox xprop
    local log pid="" end=$((SECONDS + 30))
    log="$(mktemp)"
    xs_cleanup_add "rm -f '$log'"
    while [ $SECONDS -lt $end ]; do
        if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then
            openbox --sm-disable >>"$log" 2>&1 &
            pid=$!
            xs_cleanup_add "kill $pid; wait $pid"
        fi
        xs_wm_running && return 0
        sleep 0.2
    done
    echo "xsession: openbox did not take the display within 30s" >&2
    cat "$log" >&2
    exit 1
}

xs_start_notifications() {
    xs_require dunst dbus-send
    dunst >/dev/null 2>&1 &
    local pid=$!
    xs_cleanup_add "kill $pid; wait $pid"
    xs_wait_for "dunst did not own org.freedesktop.Notifications" 10 \
        xs_bus_has_name org.freedesktop.Notifications || exit 1
}

# The launcher owns org.a11y.Bus on the private session bus and starts the accessibility bus
# (a dbus-daemon of its own, which it ends when it is ended). Qt looks for that name only when
# asked to, hence the variable.
xs_start_accessibility() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    if [ ! -x "$launcher" ]; then
        echo "SKIP: $launcher is not installed (scripts/install-deps installs it)"
        exit 77
    fi
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
        echo "SKIP: python3-pyatspi is not installed (scripts/install-deps installs it)"
        exit 77
    }
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    local pid=$!
    xs_cleanup_add "kill $pid; wait $pid"
    xs_wait_for "the AT-SPI bus did not start" 10 xs_bus_has_name org.a11y.Bus || exit 1
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

xs_start_compositor() {
    xs_require xcompmgr
    xcompmgr >/dev/null 2>&1 &
    local pid=$!
    xs_cleanup_add "kill $pid; wait $pid"
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { echo "xsession: xcompmgr did not start" >&2; exit 1; }
}

xs_start_desktop() {
    xs_start "${1:-1280x1024}"
    xs_start_wm
    xs_start_notifications
    xs_start_accessibility
}

xs_active_window() { xdotool getactivewindow 2>/dev/null; }

xs_window_state() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p' | tr ',' '\n' | tr -d ' '
}
