# Sources of kavelto_ui in src/ui/view3d: the site in 3D (OpenGL through Qt's widgets), and
# its picture for reports without a window.
find_package(Qt6 REQUIRED COMPONENTS OpenGL OpenGLWidgets)
target_sources(kavelto_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Site3DCamera.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Site3DCamera.h
    ${CMAKE_CURRENT_LIST_DIR}/Site3DExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Site3DExport.h
    ${CMAKE_CURRENT_LIST_DIR}/Site3DRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Site3DRenderer.h
    ${CMAKE_CURRENT_LIST_DIR}/Site3DUnit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Site3DUnit.h
)
target_link_libraries(kavelto_ui PUBLIC Qt6::OpenGL Qt6::OpenGLWidgets)
