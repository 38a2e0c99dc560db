lvx_add_test(model_core_tests
    SOURCES units_test.cpp real_data_test.cpp typed_params_test.cpp params_block_test.cpp
            smart_array_test.cpp lvx_exception_test.cpp
    LIBS lvx_model)
