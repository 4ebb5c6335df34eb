#!/bin/bash
# Installs the build tree with `cmake --install` into a scratch DESTDIR and checks the result.
#
# check_install_tree.sh CMAKE BUILD_DIR CONFIG PROGRAM_DIR BIN_DIR DATA_DIR VERSION README PROGRAM...
set -u

if [ $# -lt 8 ]; then
    echo "usage: $0 CMAKE BUILD_DIR CONFIG PROGRAM_DIR BIN_DIR DATA_DIR VERSION README PROGRAM..." >&2
    exit 1
fi
cmake=$1 build_dir=$2 config=$3 program_dir=$4
shift 3
prefix=/usr

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! DESTDIR=$scratch/root "$cmake" --install "$build_dir" --config "$config" --prefix "$prefix" \
    >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install did not finish"
    exit 1
fi
# Nothing may land outside the prefix, or a package would scatter files over the system.
# (A program folder given as an absolute path is the one place allowed outside.)
top_of() {
    local path=${1#/}
    echo "${path%%/*}"
}
allowed=$(top_of "$prefix")
case $program_dir in
/*) allowed_too=$(top_of "$program_dir") ;;
*) allowed_too=$allowed ;;
esac
outside=$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name "$allowed" ! -name "$allowed_too")
if [ -n "$outside" ]; then
    echo "FAIL: cmake --install wrote outside $prefix: $outside"
    exit 1
fi

"$(dirname "$0")/check_layout.sh" "$scratch/root" "$prefix" "$@"
