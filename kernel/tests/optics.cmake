lvx_add_test(kernel_optics_tests
    SOURCES ri_library_reader_test.cpp mounting_test.cpp incidence_test.cpp
            border_profile_builder_test.cpp
    LIBS lvx_kernel)
