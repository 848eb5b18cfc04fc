# Sourced by the screenshot scenes of the announcement: a private display, a home with six
# people around today (one missed, one today, one locked), and a shot of the window as a
# desktop shows it: composited over a backdrop, so its rounded corners and its translucency
# are in the picture.
#
#   . scripts/lib/announcescene.sh
#   as_desktop SIZE                 # the display, a window manager, a compositor, a backdrop
#   as_people [with-pictures]       # the address book, pictures drawn with ImageMagick
#   as_shoot PROGRAM OUT.png        # starts the program, waits for the window, takes it

as_work="$(mktemp -d)"
xs_cleanup_add "rm -rf '$as_work'"
export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"

as_picture() { # file, background colour, letter
    convert -size 96x96 xc:none -fill "$2" -draw 'circle 48,48 48,2' \
        -fill white -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
        -gravity center -pointsize 48 -annotate 0 "$3" "$1"
}

as_desktop() {
    xs_start "$1"
    xs_start_wm
    xs_start_compositor
    xsetroot -solid '#4f6f8f'
}

as_people() {
    sd_fresh_home "$as_work/home"
    # The previous check three days ago, so that the birthday of two days ago counts as missed.
    sd_setting LastLaunch "$(date -u -d '-3 days' +%Y-%m-%dT08:00:00.000Z)"
    local names=("Bob Stone" "Ann Lee" "Carla Ruiz" "Dev Patel" "Eva Novak" "Finn Berg")
    local days=(-2 0 1 4 9 40) years=(1961 1990 1984 2001 1975 1993)
    local colours=("#c0504d" "#4f81bd" "#9bbb59" "#8064a2" "#f79646" "#4bacc6")
    local i photo extra
    for i in "${!names[@]}"; do
        photo=""
        if [ "${1:-}" = with-pictures ]; then
            photo="$as_work/p$i.png"
            as_picture "$photo" "${colours[$i]}" "${names[$i]:0:1}"
        fi
        extra=""
        [ "$i" -eq 5 ] && extra="X-QUILLMERE-LOCKED:1"
        sd_card "p$i" "${names[$i]}" "$(date -u -d "${days[$i]} days" +"${years[$i]}-%m-%d")" \
            "$photo" "$extra"
    done
}

as_shoot() {
    local program="$1" out="$2" id geometry previous=""
    "$program" >"$as_work/program.log" 2>&1 &
    local pid=$!
    xs_cleanup_add "kill $pid"
    id="$(xs_wait_window '^Birthdays$' 20)" || { cat "$as_work/program.log" >&2; return 1; }
    for _ in $(seq 50); do
        geometry="$(xdotool getwindowgeometry --shell "$id")"
        [ "$geometry" = "$previous" ] && break
        previous="$geometry"
        sleep 0.1
    done
    sleep 0.5
    # The window with a margin of backdrop around it, taken from the composited screen.
    eval "$geometry"
    local margin=5  # as far as the window keeps from the edges of the screen
    import -window root -crop "$((WIDTH + 2 * margin))x$((HEIGHT + 2 * margin))+$((X - margin))+$((Y - margin))" \
        +repage "$out"
    echo "screenshots: $out ($(echo "$geometry" | tr '\n' ' '))"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
