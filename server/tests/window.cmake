# The Solver's window, in-process under Xvfb: the frame and view over a server core with a
# scripted computation, with the dialogs' answers given by the tests, on the suite's window
# test support (common/ui/tests/).
if(LVX_SOLVER_WINDOW)
    lvx_add_test(solver_window_tests
        SOURCES window_test.cpp window_fixture.cpp solver_process.cpp test_client.cpp
        LIBS lvx_solver_window lvx_common_ui_testing
        NEEDS_DISPLAY)
    target_compile_definitions(solver_window_tests
        PRIVATE LUMAVEX_SOLVER_PROGRAM="$<TARGET_FILE:lumavex-solver>")

    lvx_add_test(solver_window_program_tests
        SOURCES window_program_test.cpp solver_process.cpp test_client.cpp
        LIBS lvx_server
        NEEDS_DISPLAY)
    target_compile_definitions(solver_window_program_tests
        PRIVATE LUMAVEX_SOLVER_PROGRAM="$<TARGET_FILE:lumavex-solver>")
    add_dependencies(solver_window_program_tests lumavex-solver)
endif()
