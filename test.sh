#!/bin/sh
# Sets up a fresh Debian 12 machine, builds Tessary and runs every test.
set -eu
cd "$(dirname "$0")"
tools/install-dependencies.sh
tools/build.sh build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel 4)
