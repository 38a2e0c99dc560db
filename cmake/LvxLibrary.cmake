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

# lvx_add_app_library(<target> DEPS <targets...>)
#
# The windows of a program: every .cpp file of the calling folder but main.cpp, as a library
# the program and its tests link.
function(lvx_add_app_library name)
    cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# lvx_add_desktop_program(<program> SOURCES <files...> LIBS <targets...> DESKTOP <file>
#                         MIME <file> ICON <file>)
#
# An interactive program and what a desktop needs to offer it: its desktop entry, the MIME
# types of its files and its icon, put in place by `cmake --install` (component <program>);
# then the folder's tests/ when present.
function(lvx_add_desktop_program name)
    cmake_parse_arguments(P "" "DESKTOP;MIME;ICON" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${P_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${P_LIBS})
    include(GNUInstallDirs)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${name})
    install(FILES ${P_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
            COMPONENT ${name})
    install(FILES ${P_MIME} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT ${name})
    install(FILES ${P_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            COMPONENT ${name})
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

# ---- build speed: precompiled headers and unity builds
#
# lvx_speed_up_targets(), called once at the end of the top CMakeLists.txt, sets up every C++
# target of the project, made with these helpers or with add_library/add_executable alike:
#   - precompiled headers: the standard headers (cmake/pch/lvx_std.h), with the toolkit's for a
#     target that builds on wxWidgets (lvx_wx.h) and the test framework's for a test program
#     (lvx_test.h, lvx_test_wx.h). Each of the four families is precompiled once, by a host
#     target lvx_pch_<family> whose flags are those of its members, and reused by them all.
#   - unity builds in batches of LVX_UNITY_BATCH sources, for the targets that ask for one
#     (set_target_properties(<target> PROPERTIES UNITY_BUILD ON)), or for every target with
#     -DLVX_UNITY=ON. Not the default: most folders' files keep helpers of the same names in
#     their anonymous namespaces, which one unity file cannot hold twice.
# A target opts out of the precompiled headers where it is made:
#   set_target_properties(<target> PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
# and a single source with the source property SKIP_PRECOMPILE_HEADERS.
option(LVX_PCH "Precompile the standard, toolkit and test-framework headers" ON)
option(LVX_UNITY "Compile every target's sources in unity batches" OFF)
set(LVX_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# The test programs' own sources carry line tables only (backtraces and breakpoints by line),
# not the full debug information of the libraries: generating it for the test framework's
# templates took a third of the build. Empty for the build type's own.
set(LVX_TEST_DEBUG_INFO "-g1" CACHE STRING "Debug information option of the test programs' own sources")

# The family of a target's flags: std, wx, test or test_wx; empty for a target without C++
# sources of its own or one that brings flags of its own the hosts do not have.
function(_lvx_pch_family target out)
    set(${out} "" PARENT_SCOPE)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        return()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
        return()
    endif()
    get_target_property(srcs ${target} SOURCES)
    set(cxx OFF)
    foreach(src IN LISTS srcs)
        if(src MATCHES "\\.(cpp|cc|cxx)$")
            set(cxx ON)
        endif()
    endforeach()
    if(NOT cxx)
        return()
    endif()
    # The targets it links, followed through their interfaces.
    set(seen)
    get_target_property(todo ${target} LINK_LIBRARIES)
    if(NOT todo)
        set(todo)
    endif()
    set(wx OFF)
    set(test OFF)
    while(todo)
        list(POP_FRONT todo dep)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
        if(dep IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${dep})
        if(dep MATCHES "^GTest::")
            set(test ON)
        endif()
        if(NOT TARGET ${dep})
            continue()
        endif()
        get_target_property(defs ${dep} INTERFACE_COMPILE_DEFINITIONS)
        if(defs AND "__WXGTK__" IN_LIST defs)
            set(wx ON)
        endif()
        get_target_property(more ${dep} INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND todo ${more})
        endif()
    endwhile()
    get_target_property(own ${target} COMPILE_DEFINITIONS)
    if(own AND "__WXGTK__" IN_LIST own)
        set(wx ON)
    endif()
    if(test AND wx)
        set(${out} test_wx PARENT_SCOPE)
    elseif(test)
        set(${out} test PARENT_SCOPE)
    elseif(wx)
        set(${out} wx PARENT_SCOPE)
    else()
        set(${out} std PARENT_SCOPE)
    endif()
endfunction()

# The debug information of a test program's own sources (and of its family's host, whose
# precompiled header must carry the same kind).
function(_lvx_test_debug_info target)
    if(LVX_TEST_DEBUG_INFO)
        target_compile_options(${target} PRIVATE
            "$<$<CONFIG:RelWithDebInfo,Debug>:${LVX_TEST_DEBUG_INFO}>")
    endif()
endfunction()

# The standard library of GCC 12 turns three of its warnings off where its string copies inline
# (#pragma GCC diagnostic in char_traits.h: -Warray-bounds, -Wstringop-overflow,
# -Wstringop-overread), and GCC before 13 does not keep such pragmas in a precompiled header:
# every file over one would report the library's own copies as out of bounds. Those three are
# off for such files; a build with -DLVX_PCH=OFF, or clang's, still reports them.
function(_lvx_pch_warnings target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                                 -Wno-stringop-overread)
    endif()
endfunction()

# The host of a family: an object library whose flags are the family's.
function(_lvx_pch_host family)
    set(host lvx_pch_${family})
    if(TARGET ${host})
        return()
    endif()
    add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/pch_host.cpp)
    target_link_libraries(${host} PRIVATE Threads::Threads)
    if(family MATCHES "test")
        target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
        _lvx_test_debug_info(${host})
    endif()
    if(family MATCHES "wx")
        target_include_directories(${host} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
        target_compile_definitions(${host} PRIVATE ${wxWidgets_DEFINITIONS})
        target_compile_options(${host} PRIVATE ${wxWidgets_CXX_FLAGS})
    endif()
    target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/lvx_${family}.h)
    _lvx_pch_warnings(${host})
    set_target_properties(${host} PROPERTIES UNITY_BUILD OFF)
endfunction()

function(lvx_speed_up_targets)
    _lvx_collect_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        if(target MATCHES "^lvx_pch_")
            continue()
        endif()
        _lvx_pch_family(${target} family)
        if(NOT family)
            continue()
        endif()
        if(family MATCHES "test")
            _lvx_test_debug_info(${target})
        endif()
        get_target_property(no_pch ${target} DISABLE_PRECOMPILE_HEADERS)
        if(LVX_PCH AND NOT no_pch)
            _lvx_pch_host(${family})
            target_precompile_headers(${target} REUSE_FROM lvx_pch_${family})
            _lvx_pch_warnings(${target})
        endif()
        if(LVX_UNITY)
            set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${LVX_UNITY_BATCH})
    endforeach()
endfunction()
