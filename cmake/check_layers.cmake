# Fails when a folder of src/ includes a header of a layer it may not use. All libraries share
# src/ as their include root, so the compiler alone would accept any include; this keeps the
# includes to the order the libraries are linked in.
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
# The table below is the one statement of the layers. With ARCHITECTURE_DOC, the script instead
# fails when the layer table of that document (its rows "| `folder` | library | may use | ...")
# says anything else, so the document cannot drift from it (a test runs this):
#   cmake -DARCHITECTURE_DOC=<docs/architecture.md> -P check_layers.cmake

# Each folder, then the folders (besides itself) whose headers it may include.
set(layers
    "interfaces:"
    "game_storage:"
    "file_io:interfaces"
    "text:"
    "scenario:interfaces,file_io"
    "isom:interfaces,scenario"
    "map_document:interfaces,file_io,scenario,isom"
    "terrain_view:interfaces,scenario,isom,map_document"
    "tileset:interfaces,scenario,isom,map_document,terrain_view"
    "map_batch:interfaces,scenario"
    "map_check:interfaces,scenario,isom,map_document,terrain_view,map_batch"
    "map_resize:interfaces,scenario,isom,map_document,terrain_view,tileset"
    "status_text:interfaces,scenario,isom,map_document,terrain_view,map_batch,map_check,map_resize"
    "registry_text:interfaces"
    "settings:interfaces,scenario,registry_text"
    "forms:interfaces,text,scenario,settings"
    "game_view:interfaces,scenario,isom,map_document,terrain_view,tileset,map_resize,settings"
    "archive_protocol:"
    "platform:interfaces,file_io,registry_text,archive_protocol"
    "archive_helper:interfaces,game_storage,archive_protocol,platform"
    "cli:interfaces,file_io,text,scenario,isom,map_document,terrain_view,tileset,map_batch,map_check,status_text,map_resize,settings,forms,game_view,platform"
    "app:interfaces,file_io,text,scenario,isom,map_document,terrain_view,tileset,map_batch,map_check,status_text,map_resize,settings,forms,game_view,platform")

if(DEFINED ARCHITECTURE_DOC)
    # Each row's folder and the names of its "may use" cell; words in brackets are remarks.
    file(STRINGS "${ARCHITECTURE_DOC}" rows REGEX "^\\| `[a-z_]+` \\|[^|]*\\|[^|]*\\|")
    set(documented "")
    set(failures 0)
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "^\\| `([a-z_]+)` \\|.*" "\\1" folder "${row}")
        string(REGEX REPLACE "^\\|[^|]*\\|[^|]*\\|([^|]*)\\|.*" "\\1" used "${row}")
        string(REGEX REPLACE "\\([^)]*\\)" "" used "${used}")
        string(REPLACE "," ";" used "${used}")
        set(names "")
        foreach(name IN LISTS used)
            string(STRIP "${name}" name)
            if(NOT name STREQUAL "")
                list(APPEND names ${name})
            endif()
        endforeach()
        list(SORT names)
        list(APPEND documented ${folder})
        set(found FALSE)
        foreach(layer IN LISTS layers)
            string(REGEX REPLACE ":.*" "" name "${layer}")
            if(name STREQUAL folder)
                set(found TRUE)
                string(REGEX REPLACE "^[^:]*:" "" allowed "${layer}")
                string(REPLACE "," ";" allowed "${allowed}")
                list(SORT allowed)
                if(NOT "${allowed}" STREQUAL "${names}")
                    string(REPLACE ";" ", " allowed "${allowed}")
                    string(REPLACE ";" ", " names "${names}")
                    message(NOTICE "${ARCHITECTURE_DOC}: ${folder} may use \"${names}\"; "
                                   "cmake/check_layers.cmake says \"${allowed}\"")
                    math(EXPR failures "${failures} + 1")
                endif()
            endif()
        endforeach()
        if(NOT found)
            message(NOTICE "${ARCHITECTURE_DOC}: ${folder} is no layer of cmake/check_layers.cmake")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
    foreach(layer IN LISTS layers)
        string(REGEX REPLACE ":.*" "" folder "${layer}")
        list(FIND documented ${folder} row)
        if(row EQUAL -1)
            message(NOTICE "${ARCHITECTURE_DOC}: the layer table has no row for ${folder}")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
    if(failures GREATER 0)
        message(FATAL_ERROR "${failures} row(s) of the layer table differ from the layers")
    endif()
    return()
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(folders "")
foreach(layer IN LISTS layers)
    string(REGEX REPLACE ":.*" "" folder "${layer}")
    list(APPEND folders ${folder})
endforeach()

set(failures 0)
foreach(layer IN LISTS layers)
    string(REGEX REPLACE ":.*" "" folder "${layer}")
    string(REGEX REPLACE "^[^:]*:" "" allowed "${layer}")
    string(REPLACE "," ";" allowed "${allowed}")
    list(APPEND allowed ${folder})
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
        ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" used "${line}")
            list(FIND folders ${used} known)
            list(FIND allowed ${used} permitted)
            if(known GREATER -1 AND permitted EQUAL -1)
                string(REPLACE ";" ", " names "${allowed}")
                message(NOTICE "src/${source}: ${line}: ${folder}/ may include only ${names}")
                math(EXPR failures "${failures} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include(s) reach a layer their folder may not use")
endif()
