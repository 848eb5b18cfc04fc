#!/usr/bin/env bash
# Midnight under a faked clock: started a few seconds before midnight, the running program
# notices the new day within one tick of its day watch, and the announcer moves "LastLaunch"
# forward to the new day without a restart.
#   check_midnight.sh QUILLMERE
set -uo pipefail
app="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/lib/xsession.sh"
xs_require Xvfb dbus-daemon
faketime_lib=""
for lib in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -e "$lib" ] && faketime_lib="$lib" && break
done
if [ -z "$faketime_lib" ]; then
    echo "SKIP: libfaketime is not installed (scripts/install-deps installs it)"
    exit 77
fi
xs_start
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$(mktemp -d)"
xs_cleanup_add "rm -rf '$HOME'"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$HOME/runtime" TZ=UTC
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
conf="$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"

# Only the wall clock is faked; the timers keep the real monotonic clock. A sanitized build
# must be told that the preloaded library comes first.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-18 23:59:50" DONT_FAKE_MONOTONIC=1 \
    "$app" >"$HOME/log" 2>&1 &
pid=$!
xs_cleanup_add "kill -9 $pid"

for _ in $(seq 1 50); do grep -q '^LastLaunch=' "$conf" 2>/dev/null && break; sleep 0.1; done
grep -q '^LastLaunch=2026-12-18T23:59:5' "$conf" || { cat "$HOME/log"; fail "the start did not store LastLaunch before midnight"; }
# The first tick after midnight comes within five seconds of it.
for _ in $(seq 1 200); do grep -q '^LastLaunch=2026-12-19T00:00:0' "$conf" && break; sleep 0.1; done
grep -q '^LastLaunch=2026-12-19T00:00:0' "$conf" || fail "the new day was not noticed within a tick: $(grep LastLaunch "$conf")"
kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
echo "midnight is noticed"
