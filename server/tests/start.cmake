# What the Solver program reports and cleans up as it starts, the built program run as a child
# process in a private home.
lvx_add_test(solver_start_tests
    SOURCES start_report_test.cpp solver_process.cpp test_client.cpp
    LIBS lvx_solver_app)
target_compile_definitions(solver_start_tests
    PRIVATE LUMAVEX_SOLVER_PROGRAM="$<TARGET_FILE:lumavex-solver>")
add_dependencies(solver_start_tests lumavex-solver)
