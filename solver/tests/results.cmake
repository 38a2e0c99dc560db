lvx_add_test(solver_results_tests SOURCES results_test.cpp LIBS lvx_solver)
