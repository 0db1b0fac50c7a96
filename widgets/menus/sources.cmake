set(OV_MENUS_CLASSES OvBookmarkMenu OvBookmarkActionMenu)
set(OV_MENUS_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkactionmenu.h)
set(OV_MENUS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkmenu_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkactionmenu.cpp)
