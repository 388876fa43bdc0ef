# Result windows: the volume summary and the per-mesh volumes; the DXF export.
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutDetailUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutDetailUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalcOutView.h
    ${CMAKE_CURRENT_LIST_DIR}/CsvSaveDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvSaveDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/DXFOutUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DXFOutUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/PrintOutUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintOutUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/PrintWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/TableLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableLook.h
)
