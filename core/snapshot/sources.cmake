set(OV_SNAPSHOT_CLASSES OvBookmarkSnapshot)
set(OV_SNAPSHOT_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksnapshot.h)
set(OV_SNAPSHOT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksnapshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarksnapshot_p.h)
