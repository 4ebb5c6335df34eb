#!/bin/sh
# Cross-builds Tessary for Windows on Debian 12 and tests it under Wine: installs what it needs,
# builds Qt for Windows into a per-machine cache the first time, builds the three programs for
# 64-bit Windows (the core, the command-line companion and the archive helper also for 32-bit)
# into build-windows/ (executables in build-windows/bin/), runs the test suite under Wine, and
# checks that the Windows command-line companion writes the Linux one's bytes on every real map.
set -eu
cd "$(dirname "$0")"
root=$(pwd)
started=$(date +%s)
jobs=${TESSARY_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}

tools/install-windows-dependencies.sh
qt_started=$(date +%s)
qt=$(tools/build-qt-mingw.sh)
qt_seconds=$(($(date +%s) - qt_started))

stormlib="$root/../shared/third_party/StormLib-9.22"
maps="$root/../shared/maps"
[ -f "$stormlib/src/StormLib.h" ] || { echo "StormLib's source is not at $stormlib" >&2; exit 1; }

# Wine keeps its prefix in the build folder. Test discovery runs the tests while building, so the
# prefix, the persistent server and the offscreen Qt platform are set up before the build.
export WINEPREFIX="$root/build-windows/wine-prefix"
export WINEDEBUG=-all
# No debugger on the crashes the tests cause on purpose, no .NET or browser installer prompts.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$WINEPREFIX"
# The server's and the services' output is detached: otherwise they inherit CTest's pipe and the
# first test seems to run until the server ends.
wineserver -p </dev/null >/dev/null 2>&1 || true # one may be running for this prefix already
wineboot -i </dev/null >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

# A test that fails fails the suite: none is run twice to hide a flaky one.
wine_ctest() {
    ctest --output-on-failure --parallel "$jobs"
}

# The optimisation of the Linux build, without its debug information: the packages are stripped
# of it anyway, and it costs build time (docs/performance.md has the figures).
configure() {
    dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-toolchain.cmake \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tools/run-under-wine.sh" \
        -DTESSARY_STORMLIB_SOURCE_DIR="$stormlib" \
        -DTESSARY_GTEST_SOURCE_DIR=/usr/src/googletest \
        "$@"
}

# A build folder configured with a Qt from another place (the cache moved) starts afresh.
if [ -f build-windows/CMakeCache.txt ] &&
    ! grep -qF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" build-windows/CMakeCache.txt; then
    rm -f build-windows/CMakeCache.txt
fi
configure build-windows -DTESSARY_WINDOWS_ARCH=x86_64 -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr
cmake --build build-windows --parallel "$jobs"
(cd build-windows && wine_ctest)

# 32-bit Windows, as the map makers' old tools are: everything but the desktop program.
configure build-windows-i686 -DTESSARY_WINDOWS_ARCH=i686 -DTESSARY_BUILD_GUI=OFF
cmake --build build-windows-i686 --parallel "$jobs"
(cd build-windows-i686 && wine_ctest)

# The same bytes as on Linux, from both Windows builds.
linux_cli="$root/build/bin/tessary-cli"
if [ ! -x "$linux_cli" ]; then
    tools/build.sh build-linux-cli -DTESSARY_BUILD_GUI=OFF -DTESSARY_BUILD_TESTS=OFF
    linux_cli="$root/build-linux-cli/bin/tessary-cli"
fi
tools/compare-windows-cli.sh "$linux_cli" build-windows/bin/tessary-cli.exe "$maps"
tools/compare-windows-cli.sh "$linux_cli" build-windows-i686/bin/tessary-cli.exe "$maps"

# The packages: the programs, the Qt libraries and plugins, and the readme in one ZIP, and the
# installer that also offers Tessary for the map types (tried in a Wine prefix of its own).
(cd build-windows && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null)
tests/packaging/check_windows_zip.sh build-windows/tessary-*-win64.zip
tests/packaging/check_windows_installer.sh build-windows/tessary-*-win64.exe \
    "$root/build-windows/installer-prefix"

echo "Qt for Windows: ${qt_seconds} s; whole Windows run: $(($(date +%s) - started)) s"
