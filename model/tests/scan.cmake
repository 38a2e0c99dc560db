lvx_add_test(model_scan_tests
    SOURCES scan_params_test.cpp scan_real_test.cpp scan_lb_test.cpp scan_binary_test.cpp
    LIBS lvx_model)
# The text of a failing scan parameter of a task's outcome, with the plan's kind names.
lvx_add_test(model_scan_failure_text_tests
    SOURCES scan_failure_text_test.cpp
    LIBS lvx_model)
