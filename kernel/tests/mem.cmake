lvx_add_test(kernel_mem_tests
    SOURCES mem_manager_test.cpp
    LIBS lvx_kernel)
