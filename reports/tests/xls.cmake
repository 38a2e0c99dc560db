lvx_add_test(reports_xls_tests
    SOURCES excel_file_test.cpp excel_reader_test.cpp excel_independent_test.cpp
    LIBS lvx_reports_test_fixtures lvx_reports)
lvx_add_test(reports_xls_report_tests
    SOURCES xls_reports_test.cpp
    LIBS lvx_reports_test_fixtures lvx_reports)
lvx_add_test(reports_xls_input_tests
    SOURCES xls_input_report_test.cpp
    LIBS lvx_reports_test_fixtures lvx_reports)
