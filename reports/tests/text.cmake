lvx_add_test(reports_text_tests
    SOURCES report_text_test.cpp step_result_text_test.cpp
            step_in_params_test.cpp step_title_text_test.cpp
            far_field_text_report_test.cpp in_params_text_report_test.cpp
            border_text_report_test.cpp step_reports_test.cpp
    LIBS lvx_reports_test_fixtures lvx_reports lvx_model lvx_kernel lvx_common)
# The numbers a report shows against those the task server computes a step with.
lvx_add_test(reports_term_count_agreement_tests
    SOURCES term_count_agreement_test.cpp
    LIBS lvx_reports_test_fixtures lvx_server lvx_reports lvx_model lvx_kernel lvx_common)
# The walks of the spreadsheet reports.
lvx_add_test(reports_step_reports_xls_tests
    SOURCES step_reports_xls_test.cpp
    LIBS lvx_reports_test_fixtures lvx_reports lvx_model lvx_kernel lvx_common)
