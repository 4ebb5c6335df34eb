# The Debian package, built with `cpack -G DEB` from a configured build tree. It holds what
# `cmake --install` installs (see Install.cmake), under /usr.

set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "Tessary developers")
set(CPACK_PACKAGE_CONTACT "Tessary developers <tessary@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ISOM terrain editor for StarCraft maps")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tessary opens StarCraft and Brood War scenarios (.scm and .scx maps, and raw\n"
    ".chk chunk files) and rewrites their isometric terrain section (ISOM) on every\n"
    "save: it fills the terrain with one tile value, or resizes it to new map\n"
    "dimensions and places the old terrain anywhere in the new one.\n"
    "\n"
    "Maps are written safely: a save never leaves a half-written file, and every\n"
    "other entry of a map archive is kept. Archives are read and written by a\n"
    "separate helper process, so a damaged map cannot bring the editor down.\n"
    "The package also contains tessary-cli, a command-line companion for batch\n"
    "work and scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

if(NOT CPACK_GENERATOR)
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "\\\\.swp$")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps works out the libraries' packages (Qt 6, StormLib, the C++ runtime) from the
# programs themselves, so the list is right for whichever versions the build used.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The forms are laid out for the metrics of the classic Windows fonts; the MIME database
# makes file managers offer the program for maps.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, shared-mime-info")
# Windows map editors can be handed a map through Wine.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
# No maintainer scripts: shared-mime-info, desktop-file-utils and the icon cache pick up the
# files through their own dpkg triggers.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
