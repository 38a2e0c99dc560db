lvx_add_test(kernel_green_tests
    SOURCES grating_geometry_test.cpp plane_wave_test.cpp green_function_test.cpp
            gf_with_cache_test.cpp green_matrix_test.cpp grating_test.cpp
            incidence_geometry_test.cpp
            ewald_reference.cpp
    LIBS lvx_kernel)
