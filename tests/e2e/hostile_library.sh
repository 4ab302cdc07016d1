#!/usr/bin/env bash
# The real program with a library holding files that once ended it, hung it or
# held up its start: a bookmark whose key holds U+0000, a bookmark and a swatch
# nested far too deep behind a comment of closing tags, a bookmark and a snippet
# that are pipes, and a sparse snippet of 2 GiB. It must show its icon at once,
# show its bar, and keep every shortcut.
set -u
program=$1
seed=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

files="$work/files"
mkdir -p "$files"
echo kept >"$files/plain.txt"
python3 - "$files" <<'PY' || fail "could not write the hostile files"
import pathlib, sys
out = pathlib.Path(sys.argv[1])
out.joinpath("nul.webloc").write_bytes(bytes.fromhex(
    "62706c6973743030d2010203045355524c6200e900005f101468747470733a2f2f6578616d706c652e6f72672f"
    "5178080d11162d000000000000010100000000000000050000000000000000000000000000002f"))
def deep(depth):
    return (b'<?xml version="1.0"?><plist><!--' + b"</" * 100000 + b"-->" +
            b"<array>" * depth + b"</array>" * depth + b"</plist>")
out.joinpath("deep.webloc").write_bytes(deep(60000))
out.joinpath("deep.plist").write_bytes(deep(200000))
PY
truncate -s 2G "$files/huge.txt"
echo text >"$files/pipe.txt"
echo x >"$files/pipe.webloc"
"$seed" "file:$files/plain.txt" "file:$files/nul.webloc" "file:$files/deep.webloc" \
    "swatch:$files/deep.plist" "file:$files/pipe.webloc" "snippet:$files/huge.txt" \
    "snippet:$files/pipe.txt" || fail "could not seed the library"
# Pipes only now: the shortcuts' bookmarks lead back to these paths. Both are
# made before either file goes, so that neither takes the other's inode number.
for name in pipe.txt pipe.webloc; do mkfifo "$files/$name.new"; done
for name in pipe.txt pipe.webloc; do mv "$files/$name.new" "$files/$name"; done

start_desktop
started=$(date +%s%N)
"${tied[@]}" "$program" >"$work/log" 2>&1 &
app=$!
wait_for_icon || fail "the icon never appeared in the tray"
shown_ms=$((($(date +%s%N) - started) / 1000000))
echo "icon shown ${shown_ms} ms after the launch"
read -r ix iy iw ih <<<"$icon"

xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
for _ in $(seq 50); do [ -n "$(bar_geometry)" ] && break; sleep 0.1; done
[ -n "$(bar_geometry)" ] || fail "a click on the icon did not show the bar"
echo "bar at $(bar_geometry)"

kill -TERM "$app"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end on SIGTERM"
wait "$app" 2>/dev/null
app=""

listed=$("$seed" --list)
echo "$listed"
[ "$(wc -l <<<"$listed")" -eq 7 ] || fail "the library lost shortcuts"
in_error=$(awk -F'\t' '$2 == "error" { print $1 }' <<<"$listed" | tr '\n' ' ')
[ "$in_error" = "deep.plist pipe.webloc huge.txt pipe.txt " ] ||
    fail "shortcuts in error: $in_error"
echo "1 passed, 0 failed"
