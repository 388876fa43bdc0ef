# cmake -DDIR=<folder> -P check_qt_free.cmake
# Fails when a C++ file under DIR includes a Qt header: <QString>, <QtCore/QString>,
# "QWidget", <qstring.h>, <qtwidgetsglobal.h>. Standard headers (<queue>) pass.
if(NOT DEFINED DIR OR NOT IS_DIRECTORY "${DIR}")
    message(FATAL_ERROR "check_qt_free: DIR is not a folder: '${DIR}'")
endif()

file(GLOB_RECURSE _files LIST_DIRECTORIES false
     "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.hh" "${DIR}/*.cpp" "${DIR}/*.cc" "${DIR}/*.cxx" "${DIR}/*.inc")

set(_include_re "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|q[a-z0-9_]*\\.h[>\"])")
set(_offenders "")
foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _hits REGEX "${_include_re}")
    foreach(_hit IN LISTS _hits)
        file(RELATIVE_PATH _rel "${DIR}" "${_file}")
        string(APPEND _offenders "  ${_rel}: ${_hit}\n")
    endforeach()
endforeach()

list(LENGTH _files _count)
if(_offenders)
    message(FATAL_ERROR "Qt headers included under ${DIR}:\n${_offenders}")
endif()
message(STATUS "check_qt_free: ${_count} files under ${DIR}, no Qt include")
