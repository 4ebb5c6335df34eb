# The Windows packages: `cpack -G ZIP` (the default there) and the installer, `cpack -G NSIS`.
# The installer offers Tessary in Explorer's "Open with" list for maps (.scm, .scx, .chk) without
# taking the maps' default program from the game or an editor, and takes it all away again when
# Tessary is uninstalled.

set(CPACK_PACKAGE_INSTALL_DIRECTORY Tessary)
set(CPACK_NSIS_DISPLAY_NAME Tessary)
set(CPACK_NSIS_PACKAGE_NAME Tessary)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\tessary.exe")
set(CPACK_NSIS_MENU_LINKS "bin/tessary.exe" "Tessary" "bin/Tessary.rtf" "Tessary readme")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_NSIS_MODIFY_PATH OFF)

# The registry commands go into files of their own that the installer script includes: CPack's
# configuration cannot carry the quotes they need.
set(_tessary_progid Tessary.Map)
set(_tessary_install
    "WriteRegStr HKCR '${_tessary_progid}' '' 'StarCraft map'\n"
    "WriteRegStr HKCR '${_tessary_progid}\\shell\\open\\command' '' '\"$INSTDIR\\bin\\tessary.exe\" \"%1\"'\n")
set(_tessary_uninstall "DeleteRegKey HKCR '${_tessary_progid}'\n")
foreach(_tessary_ending IN ITEMS .scm .scx .chk)
    string(APPEND _tessary_install
        "WriteRegStr HKCR '${_tessary_ending}\\OpenWithProgids' '${_tessary_progid}' ''\n")
    string(APPEND _tessary_uninstall
        "DeleteRegValue HKCR '${_tessary_ending}\\OpenWithProgids' '${_tessary_progid}'\n")
endforeach()
# Explorer reads the associations afresh only when it is told they changed.
set(_tessary_notify "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")
string(REPLACE ";" "" _tessary_install "${_tessary_install}${_tessary_notify}")
string(REPLACE ";" "" _tessary_uninstall "${_tessary_uninstall}${_tessary_notify}")
set(_tessary_nsis_dir ${PROJECT_BINARY_DIR}/packaging/nsis)
file(WRITE ${_tessary_nsis_dir}/register-file-types.nsh "${_tessary_install}")
file(WRITE ${_tessary_nsis_dir}/unregister-file-types.nsh "${_tessary_uninstall}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include '${_tessary_nsis_dir}/register-file-types.nsh'")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!include '${_tessary_nsis_dir}/unregister-file-types.nsh'")
unset(_tessary_install)
unset(_tessary_uninstall)
unset(_tessary_notify)
unset(_tessary_nsis_dir)
unset(_tessary_progid)
