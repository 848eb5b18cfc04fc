#!/usr/bin/env bash
# As a user would, on the real program on a desktop (openbox, the AT-SPI bus) of a laptop's
# 1366x768 at 100% and of 1920x1080 at 200%: the preferences open within the screen, and each
# section, chosen by the keyboard, shows all its controls on the screen with their names.
#   check_preferences_reach.sh PROGRAM
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/scripts/lib/xsession.sh"
xs_require Xvfb xdotool dbus-daemon openbox
program="$1"

check() { # SIZE SCALE
  local size="$1" scale="$2" home pid list prefs
  home="$(mktemp -d)"
  xs_cleanup_add "rm -rf '$home'"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  xs_start "$size"
  xs_start_wm
  xs_start_accessibility
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=C.UTF-8 \
    LANG=en_US.UTF-8 QT_SCALE_FACTOR="$scale" "$program" >"$home/out.log" 2>&1 &
  pid=$!
  xs_cleanup_add "kill $pid; wait $pid"
  list="$(xs_wait_window '^0 events$' 30)" || { cat "$home/out.log"; echo "FAIL: no list window"; exit 1; }
  xdotool windowactivate --sync "$list"
  xdotool key --clearmodifiers ctrl+comma
  prefs="$(xs_wait_window '^Preferences$' 10)" || { echo "FAIL: Ctrl+, opened no preferences"; exit 1; }
  xdotool windowactivate --sync "$prefs"
  sleep 0.5
  echo "at $size, scale $scale:"
  /usr/bin/python3 "$root/tests/preferences/reach_preferences.py" "$root/scripts/lib" \
    "$(sed 's/laptop/1366x768/' <<<"$size")" || { echo "FAIL: at $size, scale $scale"; exit 1; }
  xs_cleanup
}

check laptop 1
check 1920x1080 2
echo "PASS: every control of the preferences is reachable at 1366x768 and at 200% on 1920x1080"
