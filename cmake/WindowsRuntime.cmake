# What the Windows desktop program loads besides itself: the Qt libraries and the plugins for
# the platform (the Windows one, and the offscreen one the tests use) and the native style.
# They are copied beside the executables in the build tree, so the programs and tests run
# there, and installed beside them, so the ZIP package runs as unpacked.

macro(_tessary_qt_runtime_parts)
    set(_tessary_qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets)
    set(_tessary_qt_platform_plugins Qt6::QWindowsIntegrationPlugin
        Qt6::QOffscreenIntegrationPlugin)
    set(_tessary_qt_style_plugins Qt6::QWindowsVistaStylePlugin)
endmacro()

# A target that copies the Qt runtime into `folder`; programs that load Qt depend on it.
function(tessary_add_qt_runtime_copy target folder)
    _tessary_qt_runtime_parts()
    set(libraries ${_tessary_qt_libraries})
    set(files)
    foreach(library IN LISTS libraries)
        list(APPEND files $<TARGET_FILE:${library}>)
    endforeach()
    set(platforms)
    foreach(plugin IN LISTS _tessary_qt_platform_plugins)
        list(APPEND platforms $<TARGET_FILE:${plugin}>)
    endforeach()
    set(styles)
    foreach(plugin IN LISTS _tessary_qt_style_plugins)
        list(APPEND styles $<TARGET_FILE:${plugin}>)
    endforeach()
    add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} ${folder}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/platforms ${folder}/styles
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${platforms} ${folder}/platforms
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${styles} ${folder}/styles
        VERBATIM)
endfunction()

# Installs the Qt runtime into `destination`. The files are looked up here, where Qt's targets
# are known, and installed by the paths found.
function(tessary_install_qt_runtime destination)
    _tessary_qt_runtime_parts()
    foreach(kind IN ITEMS libraries platform_plugins style_plugins)
        set(files_${kind})
        foreach(target IN LISTS _tessary_qt_${kind})
            get_target_property(location ${target} LOCATION)
            list(APPEND files_${kind} ${location})
        endforeach()
    endforeach()
    install(FILES ${files_libraries} DESTINATION ${destination})
    install(FILES ${files_platform_plugins} DESTINATION ${destination}/platforms)
    install(FILES ${files_style_plugins} DESTINATION ${destination}/styles)
endfunction()

# A target that copies further Qt libraries (such as the test library) into `folder`.
function(tessary_add_qt_library_copy target folder)
    set(files)
    foreach(library IN LISTS ARGN)
        list(APPEND files $<TARGET_FILE:${library}>)
    endforeach()
    add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} ${folder}
        VERBATIM)
endfunction()
