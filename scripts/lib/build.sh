# Sourced by ./quillmere and ./test: configures and builds one build folder, saying each step
# on standard error in one line and keeping the whole output in the build folder. When a step
# fails, the compiler's (or CMake's) errors are shown and the script ends with status 1.
#
#   . scripts/lib/build.sh
#   qm_step "installing what is missing"
#   qm_build build/release "Release" -DCMAKE_BUILD_TYPE=Release

qm_step() {
    echo "$(basename "$0"): $*" >&2
}

# The lines of a log that say what went wrong, else its end.
qm_show_errors() {
    local log=$1
    if grep -qE 'error:|error [A-Z]+[0-9]+|FAILED:|undefined reference|CMake Error' "$log"; then
        # Ninja's progress lines between the messages say nothing here.
        grep -E -A6 'error:|FAILED:|undefined reference|CMake Error' "$log" |
            grep -vE '^\[[0-9]+/[0-9]+\] ' | head -n 80 >&2
    else
        tail -n 40 "$log" >&2
    fi
}

qm_build() {
    local dir=$1 kind=$2
    shift 2
    mkdir -p "$dir"
    qm_step "configuring $dir ($kind)"
    if ! cmake -S . -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1; then
        qm_show_errors "$dir/configure.log"
        qm_step "configuring failed; the whole output is in $dir/configure.log"
        exit 1
    fi
    local note=""
    [ -f "$dir/.ninja_log" ] || note=" (the first build takes a few minutes)"
    qm_step "building $dir$note"
    if ! cmake --build "$dir" --parallel "${QM_JOBS:-$(nproc)}" >"$dir/build.log" 2>&1; then
        qm_show_errors "$dir/build.log"
        qm_step "building failed; the whole log is in $dir/build.log"
        exit 1
    fi
}
