lvx_add_test(model_input_tests
    SOURCES profile_params_test.cpp border_params_test.cpp border_pool_test.cpp
            layer_list_test.cpp in_params_test.cpp
    LIBS lvx_model)
