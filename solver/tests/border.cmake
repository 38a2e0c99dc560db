lvx_add_test(solver_border_tests SOURCES border_test.cpp LIBS lvx_solver)
