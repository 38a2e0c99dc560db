# The Solver's window, in-process under Xvfb: the frame and view over a server core with a
# scripted computation, with the dialogs' answers given by the tests, on the suite's window
# test support (common/ui/tests/).
if(LVX_SOLVER_WINDOW)
    lvx_add_test(solver_window_tests
        SOURCES window_test.cpp window_fixture.cpp
        LIBS lvx_solver_window lvx_solver_test_process lvx_common_ui_testing
        NEEDS_DISPLAY)

    lvx_add_test(solver_window_program_tests
        SOURCES window_program_test.cpp
        LIBS lvx_solver_test_process
        NEEDS_DISPLAY)
    add_dependencies(solver_window_program_tests lumavex-solver)
endif()
