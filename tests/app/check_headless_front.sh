#!/bin/sh
# The headless front loads no desktop library (Qt Core, ICU and libplist are all it needs),
# and hands everything else to the desktop program beside it.
#   check_headless_front.sh QUILLMERE
set -u
front="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
unset DISPLAY WAYLAND_DISPLAY
fail=0

# Every library the front loads, its dependencies' dependencies included.
loaded="$(LD_TRACE_LOADED_OBJECTS=1 "$front")" || { echo "cannot list the front's libraries"; exit 1; }
# The GUI library alone brings some thirty more (X11, EGL, fonts, ...) and their start-up.
for lib in libQt6Gui libQt6Widgets libQt6DBus libQt6Network libQt6PrintSupport libcanberra \
  libX11 libEGL libfontconfig; do
  if printf '%s\n' "$loaded" | grep -q "$lib"; then
    echo "the headless front loads $lib"
    fail=1
  fi
done

# Every library is the system's: a run path would send each start looking for them elsewhere
# first (in the build tree, as empty entries: in the working directory).
if command -v readelf >/dev/null 2>&1; then
  for program in "$front" "$(dirname "$front")/quillmere-desktop"; do
    if readelf -d "$program" | grep -q 'R[UN]*PATH'; then
      echo "$program has a run path: $(readelf -d "$program" | grep 'R[UN]*PATH')"
      fail=1
    fi
  done
fi

# The headless modes answer without the desktop program, whatever the platform says.
QT_QPA_PLATFORM=qm-no-such-platform "$front" --version | grep -q '^Quillmere ' || {
  echo "--version did not answer"
  fail=1
}
for help in --help --help-all; do
  QT_QPA_PLATFORM=qm-no-such-platform "$front" "$help" | grep -q '^Usage: quillmere ' || {
    echo "$help did not answer with a display"
    fail=1
  }
done
QT_QPA_PLATFORM=qm-no-such-platform "$front" --print >/dev/null 2>&1 || {
  echo "--print failed"
  fail=1
}

# Anything else with a display goes to the desktop program, which then looks for the
# platform named (and here finds none).
out="$(QT_QPA_PLATFORM=qm-no-such-platform "$front" 2>&1)"
if ! printf '%s\n' "$out" | grep -q 'qm-no-such-platform'; then
  echo "the desktop program was not started: $out"
  fail=1
fi
exit "$fail"
