lvx_add_test(solver_md5_tests SOURCES md5_test.cpp LIBS lvx_solver)
lvx_add_test(solver_linear_tests SOURCES cmpl_matrix_test.cpp LIBS lvx_solver)
