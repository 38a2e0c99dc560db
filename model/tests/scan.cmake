lvx_add_test(model_scan_tests
    SOURCES scan_params_test.cpp scan_real_test.cpp scan_lb_test.cpp scan_binary_test.cpp
    LIBS lvx_model)
