#!/usr/bin/env bash
# As a user would, on the real program under Xvfb: a first run shows the all-birthdays window,
# and Ctrl+, opens the window titled "Preferences", from which a change reaches the settings.
#   xvfb_preferences.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/lib/xsession.sh"
xs_require Xvfb xdotool dbus-daemon
program="$1"

home="$(mktemp -d)"
xs_cleanup_add "rm -rf '$home'"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=C.UTF-8 LANG=en_US.UTF-8
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xs_start

"$program" >"$home/out.log" 2>&1 &
pid=$!
xs_cleanup_add "kill $pid; wait $pid"

list="$(xs_wait_window '^0 events$' 20)" || { echo "FAIL: no all-birthdays window"; cat "$home/out.log"; exit 1; }
xdotool windowfocus --sync "$list"
xdotool key --clearmodifiers ctrl+comma
prefs="$(xs_wait_window '^Preferences$' 10)" || { echo "FAIL: Ctrl+, opened no Preferences window"; exit 1; }
echo "ok: Ctrl+, opened window $prefs"

# Ctrl+, again brings the same window back rather than a second one.
xdotool windowfocus --sync "$list"
xdotool key --clearmodifiers ctrl+comma
sleep 0.5
count="$(xdotool search --onlyvisible --name '^Preferences$' | wc -l)"
[ "$count" -eq 1 ] || { echo "FAIL: $count Preferences windows"; exit 1; }

# Closing it writes the settings file at once.
xdotool windowfocus --sync "$prefs"
xdotool key --clearmodifiers ctrl+w
for _ in $(seq 50); do
    grep -q '^Preferences=' "$XDG_CONFIG_HOME/Quillmere/Quillmere.conf" 2>/dev/null && break
    sleep 0.1
done
grep -q '^Preferences=' "$XDG_CONFIG_HOME/Quillmere/Quillmere.conf" ||
    { echo "FAIL: closing did not flush the settings"; exit 1; }
echo "ok: closing flushed the settings"
