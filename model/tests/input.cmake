lvx_add_test(model_input_tests
    SOURCES in_params_test.cpp
    LIBS lvx_model)
