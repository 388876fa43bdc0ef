target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AppSetup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppSetup.h
    ${CMAKE_CURRENT_LIST_DIR}/MainUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainUnit.h
)
