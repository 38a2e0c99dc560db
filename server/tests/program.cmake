# The Solver program: its command line, and the built program run as child processes without
# a display, each in a private home.
lvx_add_test(solver_program_tests
    SOURCES command_line_test.cpp headless_test.cpp program_test.cpp
    LIBS lvx_solver_app lvx_solver_test_process)
add_dependencies(solver_program_tests lumavex-solver)
