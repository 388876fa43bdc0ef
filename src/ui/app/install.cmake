# Installs the program with its desktop integration (menu entry, icon, the .msh file type):
#   cmake --install build --prefix ~/.local
include(GNUInstallDirs)
install(TARGETS kavelto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/kavelto.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/kavelto.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/kavelto-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The help pages: installed into the share folder, and linked beside the program in the build
# tree, so that the program finds them either way (HelpFolderCandidates). The program looks
# for the installed pages relative to its own folder, whatever the prefix.
set(_kavelto_help_dir ${CMAKE_INSTALL_DATADIR}/kavelto/help)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/help/ DESTINATION ${_kavelto_help_dir})
file(RELATIVE_PATH _kavelto_help_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${_kavelto_help_dir})
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/HelpUnit.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KAVELTO_HELP_FROM_BIN="${_kavelto_help_from_bin}")
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data/help ${CMAKE_CURRENT_BINARY_DIR}/help SYMBOLIC)
# The sample files the getting-started page of the help works with.
install(FILES ${PROJECT_SOURCE_DIR}/examples/points_utf8.csv ${PROJECT_SOURCE_DIR}/examples/points_cp932.csv
              ${PROJECT_SOURCE_DIR}/examples/sample.msh ${PROJECT_SOURCE_DIR}/examples/site_plan.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kavelto/examples)
