lvx_add_test(kernel_base_tests
    SOURCES cmpl_test.cpp numerics_test.cpp profile_pwl_test.cpp trapezoid_test.cpp
            smooth_profile_test.cpp shapes_test.cpp parallel_for_test.cpp
            thread_budget_test.cpp
    LIBS lvx_kernel)
