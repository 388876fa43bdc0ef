target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AboutUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AboutUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/AppSetup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppSetup.h
    ${CMAKE_CURRENT_LIST_DIR}/AppWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppWindows.h
    ${CMAKE_CURRENT_LIST_DIR}/BusyCursor.h
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogs.h
    ${CMAKE_CURRENT_LIST_DIR}/Guard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Guard.h
    ${CMAKE_CURRENT_LIST_DIR}/HelpKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpKey.h
    ${CMAKE_CURRENT_LIST_DIR}/HelpUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/HelpViewer.h
    ${CMAKE_CURRENT_LIST_DIR}/MainUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/MessageProgressUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageProgressUnit.h
    ${CMAKE_CURRENT_LIST_DIR}/QtPrompter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtPrompter.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/VirerProgressUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VirerProgressUnit.h
)
# The version box shows the program's version.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/AboutUnit.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KAVELTO_VERSION="${PROJECT_VERSION}")
# The program icon, built into the library (the desktop entry installs the same file). A
# static library keeps it only when it is initialised by name: see AppIcon().
qt_add_resources(_kavelto_app_resources ${CMAKE_CURRENT_LIST_DIR}/kavelto.qrc)
target_sources(kavelto_ui PRIVATE ${_kavelto_app_resources})
