#!/bin/sh
# Sets up a fresh Debian 12 machine, builds Tessary and starts it.
set -eu
cd "$(dirname "$0")"
tools/install-dependencies.sh
tools/build.sh build
exec build/bin/tessary "$@"
