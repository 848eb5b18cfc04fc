#!/usr/bin/env bash
# Checks a Debian package of Quillmere as a user's system reads it, unpacked into a scratch root
# (nothing is installed on this machine): its control fields, the files, desktop-file-validate
# and appstreamcli on what it installs, the man page, the shell completions, the file type of
# a .birthdays file, and that the program runs.
#   check_package.sh PACKAGE.deb
#   check_package.sh --build BUILD_DIR    packs BUILD_DIR with CPack first (into a scratch folder)
# Exits 77 (a skip) when a tool it needs is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

skip() { echo "SKIP: $* (scripts/install-deps tests installs it)"; exit 77; }
fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0
for tool in dpkg-deb desktop-file-validate appstreamcli man update-mime-database xdg-mime \
            mimetype zsh fish; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

if [ "${1:-}" = --build ]; then
    command -v dpkg-shlibdeps >/dev/null 2>&1 || skip "dpkg-shlibdeps is not installed"
    # gzip, not xz: the test's sanitizer build is large and the package is thrown away.
    (cd "$2" && cpack -G DEB -B "$work/cpack" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
        >"$work/cpack.log" 2>&1) || { tail -n 30 "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
    set -- "$(ls "$work"/cpack/quillmere_*.deb)"
fi
deb="$1"
[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }

# The control fields: a name and a version as dpkg wants them, and the libraries dpkg-shlibdeps
# found next to those the programs load at run time.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillmere ] || fail "Package is '$(field Package)'"
version="$(field Version)"
[ "$(basename "$deb")" = "quillmere_${version}_$(field Architecture).deb" ] ||
    fail "the file name $(basename "$deb") does not follow quillmere_<version>_<arch>.deb"
depends="$(field Depends)"
for dep in libc6 libqt6core6 libqt6widgets6 libicu72 libplist3 libcanberra0 qt6-qpa-plugins \
           libqt6svg6; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
for f in usr/bin/quillmere usr/bin/quillmere-desktop \
         usr/share/applications/quillmere.desktop \
         usr/share/metainfo/org.quillmere.Quillmere.metainfo.xml \
         usr/share/mime/packages/quillmere.xml \
         usr/share/icons/hicolor/scalable/apps/quillmere.svg \
         usr/share/icons/hicolor/scalable/mimetypes/application-x-quillmere-birthdays.svg \
         usr/share/man/man1/quillmere.1.gz usr/share/man/man1/quillmere-desktop.1.gz \
         usr/share/bash-completion/completions/quillmere \
         usr/share/zsh/vendor-completions/_quillmere \
         usr/share/fish/vendor_completions.d/quillmere.fish \
         usr/share/doc/quillmere/copyright usr/share/doc/quillmere/changelog.gz \
         usr/share/quillmere/Acknowledgments.txt; do
    [ -e "$root/$f" ] || fail "$f is not in the package"
done
# Nothing outside /usr, and nothing of the build (tests, static libraries, headers).
outside="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr/.*)?$' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
stray="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -E '\.(a|h|o)$|/tst_|/bench_' || true)"
[ -z "$stray" ] || fail "build files in the package: $stray"

desktop-file-validate "$share/applications/quillmere.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=quillmere %F' "$share/applications/quillmere.desktop" ||
    fail "the menu entry does not start 'quillmere'"
metainfo="$share/metainfo/org.quillmere.Quillmere.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli rejects the metainfo"; }
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo's release is not the package's version $version"
for png in "$here"/../../docs/*.png; do
    grep -q "/$(basename "$png")</image>" "$metainfo" || fail "no screenshot $(basename "$png")"
done

# The man page renders without a warning and has the sections a reader looks for.
page="$work/page.txt"
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$share/man/man1/quillmere.1.gz" \
    >"$page" 2>"$work/man.err" || fail "man cannot show the page"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "the man page has warnings"; }
for section in NAME SYNOPSIS OPTIONS FILES SETTINGS ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" "$page" || fail "the man page has no $section"
done
grep -q "quillmere --print --date 2025-12-24 --with-kind" "$page" || fail "no --print example"
grep -q "Quillmere $version" "$page" || fail "the man page does not carry the version"

# Every option of --help is completed by each shell.
bin="$root/usr/bin"
home="$work/home"
mkdir -p "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
unset DISPLAY WAYLAND_DISPLAY
"$bin/quillmere" --version | grep -qx "Quillmere $version" || fail "the packed program's version"
options="$("$bin/quillmere" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' |
    grep -v -- '--help-all' | sort)"
[ -n "$options" ] || fail "no options in --help"
bash_words="$(bash -c '. "$1"; COMP_WORDS=(quillmere --); COMP_CWORD=1; _quillmere
    printf "%s\n" "${COMPREPLY[@]}"' _ "$share/bash-completion/completions/quillmere" |
    grep -- '^--' | sort)"
fish_words="$(fish -c "source $share/fish/vendor_completions.d/quillmere.fish
    complete -C'quillmere --'" | cut -f1 | sort)"
zsh -n "$share/zsh/vendor-completions/_quillmere" || fail "zsh cannot read its completion"
for opt in $options; do
    grep -qx -- "$opt" <<<"$bash_words" || fail "bash does not complete $opt"
    grep -qx -- "$opt" <<<"$fish_words" || fail "fish does not complete $opt"
    grep -q -- "$opt" "$share/zsh/vendor-completions/_quillmere" || fail "zsh does not know $opt"
done

# The file type: the desktop's database, built from the package's XML, names ours.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" 2>&1 | (! grep -i error) || fail "update-mime-database"
printf 'bplist00' >"$work/x.birthdays"
type="$(XDG_DATA_DIRS="$work" XDG_DATA_HOME="$home/data" XDG_CURRENT_DESKTOP= \
    xdg-mime query filetype "$work/x.birthdays")"
[ "$type" = application/x-quillmere-birthdays ] || fail "xdg-mime names $type for x.birthdays"

# The packed program prints the announcement where there is no display.
"$bin/quillmere" --print --date 2025-12-24 >"$work/print.txt" || fail "quillmere --print"

# GNOME's address books are a package of their own: quillmere never depends on EDS, and the
# module, where it was built, lands where the packed program looks for it.
[[ "$depends" != *libebook* && "$depends" != *evolution* ]] || fail "quillmere depends on EDS: $depends"
eds="$(dirname "$deb")/quillmere-eds_${version}_$(field Architecture).deb"
if [ -f "$eds" ]; then
    eds_depends="$(dpkg-deb -f "$eds" Depends)"
    for dep in "quillmere (= $version)" evolution-data-server libebook-1.2; do
        [[ "$eds_depends" == *"$dep"* ]] || fail "quillmere-eds's Depends lacks $dep: $eds_depends"
    done
    dpkg-deb -x "$eds" "$root"
    [ -e "$root/usr/share/doc/quillmere-eds/copyright" ] || fail "quillmere-eds has no copyright"
    module="$(find "$root/usr/lib" -name quillmere-eds.so)"
    [ -n "$module" ] || fail "quillmere-eds holds no module"
    # The packed program finds it: without a session bus it names the bus, not the module.
    printf '[General]\nAddressBookLocations=eds:\n' >"$work/eds.conf"
    mkdir -p "$XDG_CONFIG_HOME/Quillmere" && cp "$work/eds.conf" "$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"
    err="$(env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work" "$bin/quillmere" --print 2>&1 >/dev/null)" || true
    [[ "$err" == *"'eds:': "*"session bus"* ]] || fail "the packed program does not reach its module: $err"
    rm "$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"
fi

[ "$failed" -eq 0 ] || exit 1
echo "the package $(basename "$deb") is fine"
