#!/bin/bash
# Builds the Debian package with CPack into a scratch folder, checks its name and control fields,
# unpacks it and checks the tree, and checks that its Depends covers every shared library the
# programs load.
#
# check_debian_package.sh CPACK BUILD_DIR CONFIG PROGRAM_DIR BIN_DIR DATA_DIR VERSION README PROGRAM...
set -u

if [ $# -lt 8 ]; then
    echo "usage: $0 CPACK BUILD_DIR CONFIG PROGRAM_DIR BIN_DIR DATA_DIR VERSION README PROGRAM..." >&2
    exit 1
fi
cpack=$1 build_dir=$2 config=$3
program_dir=$4 version=$7
shift 3
prefix=/usr

for tool in "$cpack" dpkg dpkg-deb dpkg-shlibdeps readelf ldd; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (cpack comes with CMake, dpkg-shlibdeps with dpkg-dev, readelf with binutils)"
        exit 77
    fi
done
if [ ! -f "$build_dir/CPackConfig.cmake" ]; then
    echo "FAIL: $build_dir/CPackConfig.cmake is missing: the build does not set up packaging"
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -C "$config" -B "$scratch/out" \
    >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack -G DEB did not build the package"
    exit 1
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

architecture=$(dpkg --print-architecture)
deb=$scratch/out/tessary_${version}_$architecture.deb
if [ ! -f "$deb" ]; then
    echo "FAIL: cpack made $(cd "$scratch/out" && echo *.deb), not tessary_${version}_$architecture.deb"
    exit 1
fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tessary ] || fail "the package is called '$(field Package)', not tessary"
[ "$(field Version)" = "$version" ] || fail "the package has version '$(field Version)', not $version"
[ "$(field Architecture)" = "$architecture" ] || fail "the package is for '$(field Architecture)', not $architecture"
[[ $(field Maintainer) == *" <"*"@"*">" ]] || fail "the maintainer '$(field Maintainer)' has no name and address"
[ -n "$(field Section)" ] || fail "the package has no section"
[ "$(field Description | wc -l)" -gt 1 ] || fail "the package has no long description"
# dpkg reads a description line that starts with a full stop as a control statement and drops it.
field Description | tail -n +2 | grep -v '^ \.$' | grep -q '^ *\.' &&
    fail "a line of the description starts with a full stop"
depends=$(field Depends)
echo "Depends: $depends"

# Every library a program loads must come from a package the .deb depends on, or an installation
# on a fresh system starts programs that cannot run.
dpkg-deb --extract "$deb" "$scratch/root"
depends_names=" $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "
owner_of() {
    local path=$1 candidate owner
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
        owner=$(dpkg --search "$candidate" 2>/dev/null | head -n 1) || continue
        [ -n "$owner" ] && { echo "${owner%%:*}"; return 0; }
    done
    return 1
}
case $program_dir in
/*) installed_dir=$scratch/root$program_dir ;;
*) installed_dir=$scratch/root$prefix/$program_dir ;;
esac
for program in "${@:6}"; do
    binary=$installed_dir/$program
    [ -f "$binary" ] || continue # check_layout.sh reports it
    libraries=$(ldd "$binary")
    for needed in $(readelf --dynamic "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(echo "$libraries" | awk -v name="$needed" '$1 == name && $3 ~ /^\// { print $3 }')
        if [ -z "$path" ]; then
            fail "$program needs $needed, which this system cannot find"
            continue
        fi
        if ! package=$(owner_of "$path"); then
            fail "$program needs $path, which no installed package provides"
            continue
        fi
        [[ $depends_names == *" $package "* ]] || fail "$program needs $needed from $package, which Depends does not name"
    done
done

for document in copyright changelog.gz; do
    [ -f "$scratch/root$prefix/share/doc/tessary/$document" ] ||
        fail "the package lacks /usr/share/doc/tessary/$document"
done
# Lintian, where installed, knows the rest of Debian's rules; its errors are faults of the package.
if command -v lintian >/dev/null 2>&1; then
    report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) ||
        fail "lintian finds errors in the package: $report"
fi

"$(dirname "$0")/check_layout.sh" "$scratch/root" "$prefix" "$@"
layout=$?
if [ $failures -ne 0 ] || [ $layout -eq 1 ]; then
    exit 1
fi
[ $layout -eq 0 ] || exit $layout
echo "The package $(basename "$deb") is complete."
