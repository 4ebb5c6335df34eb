#!/bin/sh
# Builds Qt's base module (Core, Gui, Widgets, Test and the Windows platform plugin) for 64-bit
# Windows with the mingw-w64 compilers, from Debian's own source of the Qt version whose host
# tools (moc, rcc, uic) are installed. The result goes into a per-machine cache outside the
# checkout, keyed by the version, and is built only once.
# Prints the installed prefix, and only that, on standard output; the build's own output goes to
# standard error.
set -eu
cd "$(dirname "$0")/.."
project=$(pwd)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=$(echo "$version" | sed 's/+.*//; s/-.*//')
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tessary-build"
# The recipe's number changes with the configuration below, so that a cache built by an older
# recipe is not taken for this one.
recipe=3
prefix="$cache/qt-$upstream-mingw64-r$recipe"

if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

exec 3>&1 1>&2

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi

# Debian's source packages come from the mirror apt already uses for binary packages.
if ! apt-get source --print-uris "qt6-base=$version" >/dev/null 2>&1; then
    . /etc/os-release
    mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        grep -v security | head -n 1)
    if [ -z "$mirror" ]; then
        mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' \
            /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1)
    fi
    [ -n "$mirror" ] || { echo "No Debian mirror found in apt's sources" >&2; exit 1; }
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$mirror" "$VERSION_CODENAME" "$VERSION_CODENAME" |
        $sudo tee /etc/apt/sources.list.d/tessary-deb-src.sources >/dev/null
    $sudo apt-get -o DPkg::Lock::Timeout=600 update
fi

work="$prefix.work"
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt-get source "qt6-base=$version")
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

# Some parts of the module are built whatever the features say: the minimal platform plugin,
# the device discovery and frame-buffer libraries of the Linux embedded plugins, and the OpenGL
# widgets. Tessary ships none of them, so their lines are taken out of the source's build files.
leave_out() {
    file="$source_dir/$1"
    pattern="^[[:space:]]*add_subdirectory($2)[[:space:]]*\$"
    if ! grep -q "$pattern" "$file"; then
        echo "Qt's $1 no longer builds $2 where this script expects it" >&2
        exit 1
    fi
    sed -i "/$pattern/d" "$file"
}
leave_out src/CMakeLists.txt openglwidgets
leave_out src/plugins/platforms/CMakeLists.txt minimal
leave_out src/platformsupport/CMakeLists.txt devicediscovery
leave_out src/platformsupport/CMakeLists.txt fbconvenience

jobs=$(nproc 2>/dev/null || echo 2)
started=$(date +%s)
# OpenGL stays on: the Windows platform plugin does not build without it. What Tessary does
# not use (networking, SQL, D-Bus, printing, examples, tests) is left out to keep the build short,
# and so are the plugins it never ships: the Direct2D platform plugin (a tenth of the build on
# its own) and the JPEG, GIF and ICO image formats (its pictures and icons are PNG, which Qt's
# GUI library reads and writes itself). So are the widgets and the GUI classes it never shows or
# uses (graphics view and effects, style sheets, calendars, date and time edits, dials, LCD
# numbers, font boxes, shortcut edits, colour and font dialogs, wizards, column views, data
# mappers, undo stacks, splash screens, tool boxes, error messages, syntax highlighting, text
# browsers, command link buttons, Markdown, PDF and animated pictures): together about a
# fifteenth of the build. The DirectWrite 3 font database goes with Direct2D: Qt
# builds it only with Direct2D, and the Windows platform plugin then fails to link. The plugin's
# default font database, the one Tessary uses, is not that one.
# Tablet input needs a header (wintab.h) that Debian's source of Qt leaves out.
# The C and C++ runtimes are linked into the Qt libraries, as they are into Tessary's programs,
# so nothing of the compiler has to be shipped beside them.
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-toolchain.cmake" \
    -DTESSARY_WINDOWS_ARCH=x86_64 \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DCMAKE_SHARED_LINKER_FLAGS=-static -DCMAKE_MODULE_LINKER_FLAGS=-static \
    -DCMAKE_EXE_LINKER_FLAGS=-static \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_style_stylesheet=OFF \
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF \
    -DFEATURE_lcdnumber=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_keysequenceedit=OFF \
    -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_wizard=OFF \
    -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_undoview=OFF \
    -DFEATURE_undogroup=OFF -DFEATURE_undostack=OFF -DFEATURE_undocommand=OFF \
    -DFEATURE_splashscreen=OFF -DFEATURE_toolbox=OFF -DFEATURE_errormessage=OFF \
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF -DFEATURE_commandlinkbutton=OFF \
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_pdf=OFF \
    -DFEATURE_movie=OFF \
    -DFEATURE_opengl=ON
cmake --build "$work/build" --parallel "$jobs"
cmake --install "$work/build"
echo "Qt $upstream for Windows built in $(( $(date +%s) - started )) s" >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix" >&3
