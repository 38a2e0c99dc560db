lvx_add_test(kernel_green_tests
    SOURCES grating_geometry_test.cpp plane_wave_test.cpp green_function_test.cpp
            ewald_reference.cpp gf_with_cache_test.cpp
    LIBS lvx_kernel)
