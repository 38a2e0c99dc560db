lvx_add_test(kernel_base_tests
    SOURCES cmpl_test.cpp
    LIBS lvx_kernel)
