#!/bin/sh
# Runs the same commands on every real map with the Linux and the Windows command-line
# companion and checks that both write the same bytes: save (both kinds), fill, resize and
# repair. Usage: tools/compare-windows-cli.sh LINUX_CLI WINDOWS_CLI MAPS_FOLDER [RUNNER]
# RUNNER starts a Windows program (default: wine).
set -eu
linux_cli=$1
windows_cli=$2
maps=$3
runner=${4:-wine}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/linux" "$work/windows"

# run SIDE COMMAND MAP OUT [ARGUMENTS]: the map is copied first, so both sides start alike.
run() {
    side=$1
    command=$2
    map=$3
    out=$4
    shift 4
    if [ "$side" = linux ]; then
        "$linux_cli" "$command" "$map" "$out" "$@" >/dev/null
    else
        $runner "$windows_cli" "$command" "$map" "$out" "$@" >/dev/null
    fi
}

compared=0
differ=0
for map in "$maps"/*.scm "$maps"/*.scx "$maps"/*.chk; do
    [ -f "$map" ] || continue
    name=$(basename "$map")
    for side in linux windows; do
        dir="$work/$side"
        cp "$map" "$dir/$name"
        chmod u+w "$dir/$name"
        run "$side" save "$dir/$name" "$dir/$name.saved.scx"
        run "$side" save "$dir/$name" "$dir/$name.saved.chk"
        run "$side" fill "$dir/$name" "$dir/$name.filled.chk" --tile 3 --tile-flags 1 --border 2
        run "$side" resize "$dir/$name" "$dir/$name.resized.scx" --size 64x80 --read-from 8,4 \
            --place-at 2,3 --tile 5
        # The repair takes the size of the resized map's "DIM ", which resize leaves as it was.
        run "$side" repair "$dir/$name" "$dir/$name.resized.scx" "$dir/$name.repaired.chk" \
            --tile 4
    done
    for result in saved.scx saved.chk filled.chk resized.scx repaired.chk; do
        compared=$((compared + 1))
        if ! cmp -s "$work/linux/$name.$result" "$work/windows/$name.$result"; then
            echo "differs: $name -> $result" >&2
            differ=$((differ + 1))
        fi
    done
done

if [ "$compared" -eq 0 ]; then
    echo "No maps found in $maps" >&2
    exit 1
fi
echo "Windows and Linux command-line companions: $compared outputs compared, $differ differ"
[ "$differ" -eq 0 ]
