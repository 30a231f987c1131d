#!/usr/bin/env bash
# Runs the program on a virtual display with the system's accessibility bus
# and reads it as a screen reader does (screenreader.py).
#   screenreader.sh PROGRAM UNINSTALLER LIBRARY MODULE...
# Each is laid in a program folder as the installation lays it: the library
# the program is linked with, and the modules it loads once it is on screen.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$1"
uninstaller="$2"
library="$3"
modules=("${@:4}")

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

mkdir "$folder/bare"
cp "$program" "$uninstaller" "$library" "$folder/bare/"
cp "$program" "$uninstaller" "$library" "${modules[@]}" "$folder/"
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

# Without its modules beside it, the program says what is missing and ends.
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/bare/$(basename "$program")" >"$folder/bare.log" 2>&1 &
app=$!
if ! /usr/bin/python3 "$here/screenreader.py" missing-module; then
    echo "--- program output ---"; cat "$folder/bare.log"
    exit 1
fi
code=0
wait "$app" || code=$?
app=
[ "$code" -eq 1 ] || { echo "FAIL: without its module the program ended with $code, not 1"; exit 1; }

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/$(basename "$program")" >"$folder/program.log" 2>&1 &
app=$!

if ! /usr/bin/python3 "$here/screenreader.py"; then
    echo "--- program output ---"; cat "$folder/program.log"
    exit 1
fi
