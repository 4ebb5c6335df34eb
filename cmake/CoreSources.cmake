# The sources of each core library, one list per folder of src/, for the main build and for the
# fuzz build (which instruments the same files). Set TESSARY_SRC_DIR to the src/ folder first.
set(TESSARY_INTERFACES_SOURCES
    ${TESSARY_SRC_DIR}/interfaces/registry.cpp)

set(TESSARY_FILE_IO_SOURCES
    ${TESSARY_SRC_DIR}/file_io/file_state.cpp
    ${TESSARY_SRC_DIR}/file_io/out_of_memory.cpp
    ${TESSARY_SRC_DIR}/file_io/safe_write.cpp)

set(TESSARY_TEXT_SOURCES
    ${TESSARY_SRC_DIR}/text/printable_text.cpp)

# The newer edition's local storage, parsed without touching a file (the archive helper reads).
set(TESSARY_GAME_STORAGE_SOURCES
    ${TESSARY_SRC_DIR}/game_storage/blte_blocks.cpp
    ${TESSARY_SRC_DIR}/game_storage/byte_fields.cpp
    ${TESSARY_SRC_DIR}/game_storage/encoding_table.cpp
    ${TESSARY_SRC_DIR}/game_storage/game_storage.cpp
    ${TESSARY_SRC_DIR}/game_storage/local_index.cpp
    ${TESSARY_SRC_DIR}/game_storage/md5_digest.cpp
    ${TESSARY_SRC_DIR}/game_storage/storage_fault.cpp
    ${TESSARY_SRC_DIR}/game_storage/storage_records.cpp
    ${TESSARY_SRC_DIR}/game_storage/storage_texts.cpp
    ${TESSARY_SRC_DIR}/game_storage/tileset_files.cpp)

set(TESSARY_SCENARIO_SOURCES
    ${TESSARY_SRC_DIR}/scenario/mpq_header.cpp
    ${TESSARY_SRC_DIR}/scenario/name_ending.cpp
    ${TESSARY_SRC_DIR}/scenario/scenario_io.cpp
    ${TESSARY_SRC_DIR}/scenario/section_list.cpp)

set(TESSARY_ISOM_SOURCES
    ${TESSARY_SRC_DIR}/isom/edit_isom.cpp
    ${TESSARY_SRC_DIR}/isom/map_size.cpp)

set(TESSARY_MAP_DOCUMENT_SOURCES
    ${TESSARY_SRC_DIR}/map_document/caldrun_command.cpp
    ${TESSARY_SRC_DIR}/map_document/map_document.cpp
    ${TESSARY_SRC_DIR}/map_document/map_messages.cpp)

set(TESSARY_TERRAIN_VIEW_SOURCES
    ${TESSARY_SRC_DIR}/terrain_view/drawn_tiles.cpp
    ${TESSARY_SRC_DIR}/terrain_view/edit_preview.cpp
    ${TESSARY_SRC_DIR}/terrain_view/isom_picture.cpp
    ${TESSARY_SRC_DIR}/terrain_view/map_terrain.cpp
    ${TESSARY_SRC_DIR}/terrain_view/picture_file.cpp
    ${TESSARY_SRC_DIR}/terrain_view/terrain_palette.cpp
    ${TESSARY_SRC_DIR}/terrain_view/terrain_pictures.cpp
    ${TESSARY_SRC_DIR}/terrain_view/tile_picture.cpp)

set(TESSARY_TILESET_SOURCES
    ${TESSARY_SRC_DIR}/tileset/archive_tileset_source.cpp
    ${TESSARY_SRC_DIR}/tileset/folder_name_match.cpp
    ${TESSARY_SRC_DIR}/tileset/folder_tileset_source.cpp
    ${TESSARY_SRC_DIR}/tileset/game_data.cpp
    ${TESSARY_SRC_DIR}/tileset/map_markers.cpp
    ${TESSARY_SRC_DIR}/tileset/map_tileset.cpp
    ${TESSARY_SRC_DIR}/tileset/marker_drawing.cpp
    ${TESSARY_SRC_DIR}/tileset/storage_tileset_source.cpp
    ${TESSARY_SRC_DIR}/tileset/terrain_render.cpp
    ${TESSARY_SRC_DIR}/tileset/tileset.cpp
    ${TESSARY_SRC_DIR}/tileset/tileset_library.cpp
    ${TESSARY_SRC_DIR}/tileset/tileset_loader.cpp)

set(TESSARY_MAP_BATCH_SOURCES
    ${TESSARY_SRC_DIR}/map_batch/batch_progress.cpp
    ${TESSARY_SRC_DIR}/map_batch/batch_runner.cpp
    ${TESSARY_SRC_DIR}/map_batch/map_walk.cpp)

set(TESSARY_MAP_CHECK_SOURCES
    ${TESSARY_SRC_DIR}/map_check/check_tally.cpp
    ${TESSARY_SRC_DIR}/map_check/checked_map.cpp
    ${TESSARY_SRC_DIR}/map_check/map_fit.cpp)

set(TESSARY_STATUS_TEXT_SOURCES
    ${TESSARY_SRC_DIR}/status_text/edit_report.cpp)

set(TESSARY_MAP_RESIZE_SOURCES
    ${TESSARY_SRC_DIR}/map_resize/map_resize.cpp
    ${TESSARY_SRC_DIR}/map_resize/resize_document.cpp
    ${TESSARY_SRC_DIR}/map_resize/resize_form.cpp
    ${TESSARY_SRC_DIR}/map_resize/resize_offset.cpp
    ${TESSARY_SRC_DIR}/map_resize/resize_text.cpp)

set(TESSARY_GAME_VIEW_SOURCES
    ${TESSARY_SRC_DIR}/game_view/game_terrain.cpp
    ${TESSARY_SRC_DIR}/game_view/resize_marks.cpp
    ${TESSARY_SRC_DIR}/game_view/resize_view.cpp
    ${TESSARY_SRC_DIR}/game_view/tile_pictures.cpp)

# The REGEDIT4 text the settings file is written in, and the registry files of a Wine prefix.
set(TESSARY_REGISTRY_TEXT_SOURCES
    ${TESSARY_SRC_DIR}/registry_text/reg_document.cpp
    ${TESSARY_SRC_DIR}/registry_text/reg_root_names.cpp
    ${TESSARY_SRC_DIR}/registry_text/reg_text_reading.cpp
    ${TESSARY_SRC_DIR}/registry_text/regedit_text.cpp
    ${TESSARY_SRC_DIR}/registry_text/wine_registry_text.cpp)

set(TESSARY_SETTINGS_SOURCES
    ${TESSARY_SRC_DIR}/settings/game_maps_folder.cpp
    ${TESSARY_SRC_DIR}/settings/recent_files.cpp
    ${TESSARY_SRC_DIR}/settings/reg_access.cpp
    ${TESSARY_SRC_DIR}/settings/startup_settings.cpp
    ${TESSARY_SRC_DIR}/settings/window_placement.cpp
    ${TESSARY_SRC_DIR}/settings/wine_paths.cpp)

set(TESSARY_FORMS_SOURCES
    ${TESSARY_SRC_DIR}/forms/archive_readiness.cpp
    ${TESSARY_SRC_DIR}/forms/file_filter.cpp
    ${TESSARY_SRC_DIR}/forms/number_box_rules.cpp
    ${TESSARY_SRC_DIR}/forms/options_model.cpp
    ${TESSARY_SRC_DIR}/forms/shell_messages.cpp
    ${TESSARY_SRC_DIR}/forms/version_text.cpp)
