lvx_add_test(solver_csolver_tests SOURCES csolver_test.cpp LIBS lvx_solver)
