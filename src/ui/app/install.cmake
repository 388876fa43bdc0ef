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
