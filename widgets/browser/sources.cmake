set(OV_BROWSER_CLASSES OvBookmarkToolBar OvBookmarkStarAction)
set(OV_BROWSER_HEADERS
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktoolbar.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkstaraction.h)
set(OV_BROWSER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktoolbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarktoolbar_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovbookmarkstaraction.cpp)
