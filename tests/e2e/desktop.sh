# Sourced by the end-to-end scripts: a home of its own for the program, and a
# desktop as users have it (a window manager, then an XEmbed tray) on the
# virtual X server the test command provides.
[ -n "${DISPLAY:-}" ] || { echo "no X display: run it through the test command"; exit 77; }
work=$(mktemp -d)
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
settings="$XDG_CONFIG_HOME/Marrowick/Quiverlane.conf"
cleanup() {
    [ -n "${SHOW_LOG:-}" ] && [ -f "$work/log" ] && cat "$work/log"
    kill "${app:-}" "${tray:-}" "${wm:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# A test runner's timeout ends the script with a signal: the cleanup runs then too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# What the script starts dies with it even when it is killed outright, so that
# nothing keeps the test runner's output open after it.
tied=()
command -v setpriv >/dev/null && tied=(setpriv --pdeathsig KILL)
fail() { echo "FAIL: $*"; exit 1; }

# PANEL chooses the panel holding the tray: "trayer-top" (the default), or
# "tint2-bottom", tint2's own default panel along the bottom of the screen.
start_desktop() {
    "${tied[@]}" openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 50); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done
    case "${PANEL:-trayer-top}" in
    tint2-bottom)
        command -v tint2 >/dev/null || { echo "tint2 is not installed"; exit 77; }
        "${tied[@]}" tint2 -c /etc/xdg/tint2/tint2rc >/dev/null 2>&1 &
        tray=$!
        for _ in $(seq 50); do xdotool search --class tint2 >/dev/null 2>&1 && break; sleep 0.1; done
        ;;
    *)
        "${tied[@]}" trayer --edge top --align right --widthtype request --height 22 --SetDockType true &
        tray=$!
        for _ in $(seq 50); do xdotool search --class trayer >/dev/null 2>&1 && break; sleep 0.1; done
        ;;
    esac
}

# Sets `area` to "x y width height" of the free area the panels leave (the
# window manager's work area).
read_work_area() {
    area=$(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/')
}

# Sets `icon` to "x y width height" of our embedded window in the tray once it
# is there; fails after ten seconds.
wait_for_icon() {
    icon=""
    for _ in $(seq 100); do
        for w in $(xdotool search --class quiverlane 2>/dev/null); do
            read -r _ x y wd ht < <(xdotool getwindowgeometry --shell "$w" | tr '\n' ' ' |
                sed -E 's/WINDOW=([0-9]+) X=([0-9]+) Y=([0-9]+) WIDTH=([0-9]+) HEIGHT=([0-9]+).*/\1 \2 \3 \4 \5/')
            if [ "${ht:-0}" -le 32 ] && [ "${wd:-0}" -le 32 ]; then icon="$x $y $wd $ht"; fi
        done
        [ -n "$icon" ] && return 0
        sleep 0.1
    done
    return 1
}

# "x y width height" of the shown bar, or nothing while it is hidden.
bar_geometry() {
    for w in $(xdotool search --onlyvisible --class quiverlane 2>/dev/null); do
        g=$(xdotool getwindowgeometry --shell "$w" | tr '\n' ' ')
        wd=$(sed -E 's/.*WIDTH=([0-9]+).*/\1/' <<<"$g")
        [ "$wd" -gt 32 ] && sed -E 's/.*X=([0-9]+) Y=([0-9]+) WIDTH=([0-9]+) HEIGHT=([0-9]+).*/\1 \2 \3 \4/' <<<"$g" && return
    done
}
