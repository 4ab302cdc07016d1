#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: a private session bus and a
# virtual X server around ctest; then, in a second build under AddressSanitizer
# and UBSan, the unit tests once more and every fuzz target over its seeds and
# regression inputs. A failing first run ends it there, so that the last ctest
# summary is always the one that failed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIVERLANE_BUILD_DIR:-$top/build}"
sanitized="${QUIVERLANE_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
export QT_QPA_PLATFORM=offscreen

timed() {
    local started=$SECONDS
    "$@"
    echo "[$(( SECONDS - started )) s] $*"
}

"$top/scripts/install-deps.sh"
timed "$top/scripts/build.sh"
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
timed "$top/scripts/build-sanitize.sh"
exec ctest --test-dir "$sanitized" --output-on-failure -j"$(nproc)"
