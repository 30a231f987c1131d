#!/usr/bin/env bash
# The program folder moves whole: laid out as the installation lays it, then
# moved under another name, the program still takes its library from the
# folder it is in. No program or library of the build looks for the
# libraries it needs in the current folder (an empty entry in its path).
#   programfolder.sh CMAKE BUILD_DIR PROGRAM_OR_LIBRARY...
set -euo pipefail
cmake="$1"
build="$2"
built=("${@:3}")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/Quorvel" >/dev/null
folder="$work/Copia di Quorvel"
mv "$work/Quorvel" "$folder"

found="$(ldd "$folder/quorvel" | sed -n 's/^[[:space:]]*libquorvel_first\.so => \(.*\) (0x[0-9a-f]*)$/\1/p')"
if [ "$found" != "$folder/libquorvel_first.so" ]; then
    echo "the moved program takes its library from '${found:-nowhere}', not from its folder"
    exit 1
fi

failed=0
for file in "$folder"/*.so "$folder/quorvel" "${built[@]}"; do
    [ -n "$file" ] || continue
    path="$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')"
    if [ -n "$path" ] && [[ ":$path:" == *::* ]]; then
        echo "$file looks in the current folder: its library path is '$path'"
        failed=1
    fi
done
exit "$failed"
