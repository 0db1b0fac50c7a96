set(OV_STORAGE_CLASSES)
set(OV_STORAGE_HEADERS)
set(OV_STORAGE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ovreplacingfile_p.h
    ${CMAKE_CURRENT_LIST_DIR}/ovreplacingfile.cpp)
