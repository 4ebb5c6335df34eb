# The Debian package, built with `cpack -G DEB` from a configured build tree. It holds what
# `cmake --install` installs (see Install.cmake), under /usr (the DEB default prefix).

if(NOT COMMAND tessary_install_gzipped)
    message(FATAL_ERROR "Packaging needs the install rules: include(Install) before include(Packaging)")
endif()

set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "Tessary developers")
set(CPACK_PACKAGE_CONTACT "Tessary developers <tessary@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ISOM terrain editor for StarCraft maps")
# (No line may start with a full stop: dpkg reads such a line as a control statement.)
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tessary opens StarCraft and Brood War scenarios, both map archives\n"
    "(.scm and .scx files) and raw chunk files (.chk files), and rewrites\n"
    "their isometric terrain section (ISOM) on every save: it fills the\n"
    "terrain with one tile value, or resizes it to new map dimensions and\n"
    "places the old terrain anywhere in the new one.\n"
    "\n"
    "Maps are written safely: a save never leaves a half-written file, and every\n"
    "other entry of a map archive is kept. Archives are read and written by a\n"
    "separate helper process, so a damaged map cannot bring the editor down.\n"
    "The package also contains tessary-cli, a command-line companion for batch\n"
    "work and scripts.")
set(CPACK_STRIP_FILES ON)

if(NOT CPACK_GENERATOR)
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git(/|$)" "/build[^/]*/" "\\\\.swp$")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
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

# Every Debian package carries its licence and, being its own upstream, a changelog.
if(NOT WIN32)
    set(_tessary_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tessary)
    set(_tessary_packaging_dir ${PROJECT_BINARY_DIR}/packaging)
    file(WRITE ${_tessary_packaging_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tessary
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: 2026 The Tessary developers
License: Expat
 Permission is hereby granted, free of charge, to any person obtaining a copy
 of this software and associated documentation files (the \"Software\"), to deal
 in the Software without restriction, including without limitation the rights
 to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
 copies of the Software, and to permit persons to whom the Software is
 furnished to do so, subject to the following conditions:
 .
 The above copyright notice and this permission notice shall be included in
 all copies or substantial portions of the Software.
 .
 THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
 IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
 FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
 AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
 LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
 OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
 THE SOFTWARE.
")
    install(FILES ${_tessary_packaging_dir}/copyright DESTINATION ${_tessary_doc_dir})

    # Dated by SOURCE_DATE_EPOCH when it is set, so a rebuild can give the same package.
    string(TIMESTAMP _tessary_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    file(WRITE ${_tessary_packaging_dir}/changelog
"tessary (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${_tessary_date}
")
    tessary_install_gzipped(${_tessary_packaging_dir}/changelog ${_tessary_doc_dir} changelog)
    unset(_tessary_date)
    unset(_tessary_packaging_dir)
    unset(_tessary_doc_dir)
endif()

include(CPack)
