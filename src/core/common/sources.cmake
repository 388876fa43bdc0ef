# Common layer of kavelto_core: text encoding, number text, rounding, checked arithmetic,
# errors and the interfaces through which the core talks to the user.
target_sources(kavelto_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Canvas.h
    ${CMAKE_CURRENT_LIST_DIR}/Checked.h
    ${CMAKE_CURRENT_LIST_DIR}/Error.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Error.h
    ${CMAKE_CURRENT_LIST_DIR}/MergeSort.h
    ${CMAKE_CURRENT_LIST_DIR}/NumberFormat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberFormat.h
    ${CMAKE_CURRENT_LIST_DIR}/Parse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanBounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanBounds.h
    ${CMAKE_CURRENT_LIST_DIR}/Parse.h
    ${CMAKE_CURRENT_LIST_DIR}/Progress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Progress.h
    ${CMAKE_CURRENT_LIST_DIR}/Prompter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Prompter.h
    ${CMAKE_CURRENT_LIST_DIR}/Rounding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Rounding.h
    ${CMAKE_CURRENT_LIST_DIR}/Text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Text.h
)
