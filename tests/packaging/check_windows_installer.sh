#!/bin/sh
# Installs the Windows installer silently into a Wine prefix of its own, checks the installed
# programs and the "Open with" registration of the map types, uninstalls it and checks that
# nothing of it is left. Usage: check_windows_installer.sh INSTALLER PREFIX
set -eu
installer=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true # one may be running for this prefix already
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i </dev/null >/dev/null 2>&1

folder="$WINEPREFIX/drive_c/Program Files/Tessary"
query() {
    wine reg query "$1" </dev/null 2>/dev/null | tr -d '\r'
}
status=0
fail() {
    echo "$installer: $1" >&2
    status=1
}

wine "$installer" /S </dev/null >/dev/null 2>&1
for file in tessary.exe tessary-cli.exe tessary-archive-helper.exe Tessary.rtf Qt6Widgets.dll \
    platforms/qwindows.dll; do
    [ -f "$folder/bin/$file" ] || fail "bin/$file was not installed"
done
for ending in .scm .scx .chk; do
    query "HKCR\\$ending\\OpenWithProgids" | grep -q "Tessary.Map" ||
        fail "$ending does not offer Tessary"
done
query 'HKCR\Tessary.Map\shell\open\command' | grep -qF '"C:\Program Files\Tessary\bin\tessary.exe" "%1"' ||
    fail "the map type does not open with tessary.exe"

wine "C:\\Program Files\\Tessary\\Uninstall.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller finishes in a copy of itself; give it a moment.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -e "$folder/bin/tessary.exe" ] || break
    sleep 1
done
[ ! -e "$folder/bin/tessary.exe" ] || fail "the uninstaller left the programs"
query 'HKCR\Tessary.Map' | grep -q '^HKEY_CLASSES_ROOT' && fail "the uninstaller left the map type"
query 'HKCR\.scx\OpenWithProgids' | grep -q "Tessary.Map" && fail "the uninstaller left .scx's entry"

[ "$status" -eq 0 ] && echo "$installer: installs, registers the map types and uninstalls cleanly"
exit "$status"
