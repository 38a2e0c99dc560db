lvx_add_test(model_scan_item_tests
    SOURCES scan_lb_item_test.cpp
    LIBS lvx_model)
