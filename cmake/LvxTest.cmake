# lvx_add_test(<name> SOURCES <files...> [LIBS <targets...>] [NEEDS_DISPLAY])
#
# Builds one GoogleTest executable and registers its tests with CTest, labelled with the
# subsystem folder it belongs to (the folder of the calling CMakeLists.txt relative to the
# source root, with a trailing "/tests" removed): `ctest -L common` runs the common tests.
#
# Every test runs with XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DOCUMENTS_DIR and XDG_RUNTIME_DIR
# pointed into the build tree, so no test can touch a user's settings or data; each test process
# then moves them into folders of its own there (cmake/test_settings_sandbox.cpp), as does a test
# program run outside ctest in the temporary folder. A test that
# NEEDS_DISPLAY runs on an X display of its own (cmake/with-private-display.sh), so that tests
# running side by side never see each other's windows; the others run without a display.
function(lvx_add_test name)
    cmake_parse_arguments(T "NEEDS_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
    # The settings sandbox (cmake/test_settings_sandbox.cpp), built once for every test program.
    if(NOT TARGET lvx_test_sandbox)
        add_library(lvx_test_sandbox OBJECT ${PROJECT_SOURCE_DIR}/cmake/test_settings_sandbox.cpp)
        target_link_libraries(lvx_test_sandbox PRIVATE GTest::gtest)
    endif()
    add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:lvx_test_sandbox>)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)

    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/tests$" "" label "${rel}")

    set(home ${PROJECT_BINARY_DIR}/test-home/${name})
    file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/documents ${home}/run)
    file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(env
        "XDG_CONFIG_HOME=${home}/config"
        "XDG_DATA_HOME=${home}/data"
        "XDG_DOCUMENTS_DIR=${home}/documents"
        "XDG_RUNTIME_DIR=${home}/run"
        "LVX_TEST_HOME=${home}"
        "LVX_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(NOT T_NEEDS_DISPLAY)
        list(PREPEND env "-u" "DISPLAY" "-u" "WAYLAND_DISPLAY")
    elseif(LVX_SANITIZE_ADDRESS)
        # The toolkit's own libraries keep what they allocate for the life of the process.
        list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    elseif(LVX_SANITIZE_THREAD)
        # The desktop libraries under the toolkit (X11, GLX, GTK, GLib) are not built with the
        # sanitizer and lock and unlock their own mutexes across each other: reports raised
        # inside them are theirs. Their locks still order our threads, and our own code's races
        # are still reported.
        list(APPEND env "TSAN_OPTIONS=ignore_noninstrumented_modules=1")
    endif()

    # The discovered tests' properties pass through a generated script that flattens lists, so
    # the environment is set by running each test (and the discovery) through env(1).
    set(runner "/usr/bin/env;${env}")
    if(T_NEEDS_DISPLAY)
        set(runner "${PROJECT_SOURCE_DIR}/cmake/with-private-display.sh;${runner}")
    endif()
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${runner}")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES LABELS "${label}" TIMEOUT 300)
endfunction()
