lvx_add_test(reports_text_tests
    SOURCES report_text_test.cpp step_result_text_test.cpp
    LIBS lvx_reports lvx_model lvx_kernel lvx_common)
