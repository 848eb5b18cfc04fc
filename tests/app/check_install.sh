#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree as the desktop reads it: the
# program, a launcher entry that desktop-file-validate accepts, the list files' type, the icons
# and the acknowledgments.
#   check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
if ! command -v desktop-file-validate >/dev/null 2>&1; then
    echo "SKIP: desktop-file-validate is not installed (scripts/install-deps installs it)"
    exit 77
fi
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/quillmere \
         share/applications/quillmere.desktop \
         share/mime/packages/quillmere.xml \
         share/icons/hicolor/scalable/apps/quillmere.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-quillmere-birthdays.svg \
         share/quillmere/Acknowledgments.txt; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/quillmere" ] || fail "bin/quillmere is not executable"

desktop="$prefix/share/applications/quillmere.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx 'Exec=quillmere %F' "$desktop" || fail "Exec is not 'quillmere %F'"
grep -qx 'MimeType=application/x-quillmere-birthdays;' "$desktop" || fail "MimeType is missing"
grep -qx 'Icon=quillmere' "$desktop" || fail "Icon is not quillmere"

mime="$prefix/share/mime/packages/quillmere.xml"
grep -q 'type="application/x-quillmere-birthdays"' "$mime" || fail "the mime type is not declared"
grep -q 'pattern="\*.birthdays"' "$mime" || fail "the mime type has no *.birthdays glob"
if command -v update-mime-database >/dev/null 2>&1; then
    # The database tool reads the package file as the desktop will; an error here is a bad file.
    update-mime-database "$prefix/share/mime" 2>&1 | (! grep -i error) || fail "update-mime-database rejects $mime"
    grep -q 'application/x-quillmere-birthdays' "$prefix/share/mime/globs2" || fail "no glob in the mime database"
fi
for svg in "$prefix"/share/icons/hicolor/scalable/*/*.svg; do
    head -c 200 "$svg" | grep -q '<svg\|<?xml' || fail "$svg is no SVG"
done
"$prefix/bin/quillmere" --version | grep -q '^Quillmere ' || fail "the installed program does not run"
echo "installed tree is fine"
