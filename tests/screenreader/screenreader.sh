#!/usr/bin/env bash
# Runs the program on a virtual display with the system's accessibility bus
# and reads it as a screen reader does (screenreader.py).
#   screenreader.sh PROGRAM UNINSTALLER
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$1"
uninstaller="$2"

if [ -z "${SCREENREADER_SESSION:-}" ]; then
    # A private session bus, which the accessibility bus hangs from.
    exec env SCREENREADER_SESSION=1 dbus-run-session -- "$0" "$@"
fi

folder="$(mktemp -d)"
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT

cp "$program" "$uninstaller" "$folder/"
# Xvfb picks a free display itself and says which once it listens.
exec 3>"$folder/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$folder/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
kill -0 "$xvfb" 2>/dev/null && [ -s "$folder/display" ] || { echo "Xvfb did not start"; cat "$folder/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$folder/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$folder/bus.log" 2>&1 &
bus=$!
sleep 1

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/$(basename "$program")" >"$folder/program.log" 2>&1 &
app=$!

if ! /usr/bin/python3 "$here/screenreader.py"; then
    echo "--- program output ---"; cat "$folder/program.log"
    exit 1
fi
