# What the Solver program reports and cleans up as it starts, the built program run as a child
# process in a private home.
lvx_add_test(solver_start_tests
    SOURCES start_report_test.cpp
    LIBS lvx_solver_app lvx_solver_test_process)
add_dependencies(solver_start_tests lumavex-solver)
