# The Solver link against the stand-in Solver of the clients' tests, and its progress texts.
if(TARGET lvx_fake_solver)
    lvx_add_test(gui_core_solver_link_tests
        SOURCES solver_link_test.cpp solver_link_status_test.cpp
        LIBS lvx_solver_link_fixture lvx_fake_solver)
endif()
# The Solver link against the built Solver program, headless, with another instance started as
# a separate process.
if(TARGET lumavex-solver AND TARGET lvx_server)
    lvx_add_test(gui_core_solver_link_solver_tests
        SOURCES solver_link_solver_test.cpp
        LIBS lvx_solver_link_fixture lvx_instance_test_support lvx_solver_test_process)
    target_compile_definitions(gui_core_solver_link_solver_tests PRIVATE
        LUMAVEX_SOLVER_PROGRAM="$<TARGET_FILE:lumavex-solver>")
    add_dependencies(gui_core_solver_link_solver_tests lumavex-solver gui_core_instance_peer)
endif()
