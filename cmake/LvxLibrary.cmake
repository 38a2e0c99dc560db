# lvx_add_library(<target> [DEPS <targets...>])
#
# The library target of one subsystem folder: every .cpp file of the folder (not of its
# sub-folders), the source root on the include path (headers are included as
# "folder/file.h"), and the folder's tests/ when present.
function(lvx_add_library name)
    cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT srcs)
        return() # a folder whose first sources have not landed yet
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS} Threads::Threads)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
        add_subdirectory(tests)
    endif()
endfunction()

# In a tests/CMakeLists.txt: includes every tests/*.cmake, one file per topic, each of which
# registers its test executables with lvx_add_test. Topics can then be added side by side.
macro(lvx_include_test_topics)
    file(GLOB _lvx_topics CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
    list(SORT _lvx_topics)
    foreach(_lvx_topic IN LISTS _lvx_topics)
        include(${_lvx_topic})
    endforeach()
endmacro()
