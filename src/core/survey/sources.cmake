# Survey data: LandXML TINs, DEM rasters, scattered points (text, LAS) and their Delaunay
# triangulation; the georeference of the mesh; the import of heights into mesh points.
# pugixml parses LandXML, GDAL reads rasters, CGAL (header-only, with GMP/MPFR for its exact
# predicates) triangulates.
#
# The survey sources compile as a library of objects of their own: the include paths and
# flags of GDAL and CGAL then reach only these files, not every file of the core, and the
# core's objects stay what they were. kavelto_core takes the objects and links the libraries.
find_package(pugixml REQUIRED)
find_package(GDAL CONFIG REQUIRED)
find_package(CGAL CONFIG REQUIRED)

add_library(kavelto_survey OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/DemRaster.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemRaster.h
    ${CMAKE_CURRENT_LIST_DIR}/Georeference.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Georeference.h
    ${CMAKE_CURRENT_LIST_DIR}/LandXmlReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaidTriangle.h
    ${CMAKE_CURRENT_LIST_DIR}/LasReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PointTin.h
    ${CMAKE_CURRENT_LIST_DIR}/PointReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Surface.h
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceImport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceImport.h
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceReader.h
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceSample.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceSample.h
    ${CMAKE_CURRENT_LIST_DIR}/SurveyReaders.h
    ${CMAKE_CURRENT_LIST_DIR}/Triangulate.cpp
)
target_include_directories(kavelto_survey PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(kavelto_survey PRIVATE -ffp-contract=off)
target_link_libraries(kavelto_survey PRIVATE pugixml::pugixml GDAL::GDAL CGAL::CGAL)

target_sources(kavelto_core PRIVATE $<TARGET_OBJECTS:kavelto_survey>)
target_link_libraries(kavelto_core PUBLIC $<LINK_ONLY:pugixml::pugixml> $<LINK_ONLY:GDAL::GDAL>
                                          $<LINK_ONLY:CGAL::CGAL>)
