# Tests of the install tree and the Debian package, included from tests/CMakeLists.txt after the
# programs are defined. They need bash; the package test also needs cpack and dpkg-dev.

find_program(TESSARY_BASH bash)
if(NOT TESSARY_BASH)
    message(STATUS "bash not found: the packaging tests are left out")
    return()
endif()

set(_tessary_packaged_programs)
foreach(_tessary_program IN ITEMS tessary tessary-cli tessary-archive-helper)
    if(TARGET ${_tessary_program}) # the GUI is optional
        list(APPEND _tessary_packaged_programs ${_tessary_program})
    endif()
endforeach()

set(_tessary_tree_arguments
    ${TESSARY_INSTALL_PROGRAM_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}
    ${PROJECT_VERSION} yes ${_tessary_packaged_programs})

add_test(NAME packaging.install_tree
    COMMAND ${TESSARY_BASH} ${CMAKE_CURRENT_LIST_DIR}/check_install_tree.sh
        ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} $<CONFIG> ${_tessary_tree_arguments})
add_test(NAME packaging.debian_package
    COMMAND ${TESSARY_BASH} ${CMAKE_CURRENT_LIST_DIR}/check_debian_package.sh
        ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} $<CONFIG> ${_tessary_tree_arguments})
set_tests_properties(packaging.install_tree packaging.debian_package PROPERTIES
    LABELS packaging SKIP_RETURN_CODE 77 TIMEOUT 120)

unset(_tessary_tree_arguments)
unset(_tessary_packaged_programs)
unset(_tessary_program)
