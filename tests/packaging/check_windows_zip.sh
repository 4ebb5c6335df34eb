#!/bin/sh
# Checks the Windows ZIP package: it holds the three programs, the readme, the Qt libraries
# and the Windows platform plugin in the layout the programs expect (Qt finds its plugins in
# folders beside the executable), and no file of the build machine.
set -eu
zip=$1
listing=$(unzip -Z1 "$zip")
status=0
for file in tessary.exe tessary-cli.exe tessary-archive-helper.exe Tessary.rtf \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    if ! echo "$listing" | grep -q "/bin/$file\$"; then
        echo "missing from $zip: bin/$file" >&2
        status=1
    fi
done
# Nothing of a Linux installation (manual pages, desktop files, libraries) belongs in it.
if echo "$listing" | grep -E '\.(so|a|1\.gz|desktop)$|/share/man/'; then
    echo "Linux files in $zip" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "$zip: complete"
exit "$status"
