# The Solver program: its command line, and the built program run as child processes without
# a display, each in a private home.
lvx_add_test(solver_program_tests
    SOURCES command_line_test.cpp headless_test.cpp program_test.cpp solver_process.cpp test_client.cpp
    LIBS lvx_solver_app)
target_compile_definitions(solver_program_tests
    PRIVATE LUMAVEX_SOLVER_PROGRAM="$<TARGET_FILE:lumavex-solver>")
add_dependencies(solver_program_tests lumavex-solver)
