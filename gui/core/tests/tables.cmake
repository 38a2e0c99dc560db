# The scanning-plan error box, user tables with their records and cell texts, and the export
# of a table into a workbook (read back by the independent reader).
lvx_add_test(gui_core_table_tests
    SOURCES scan_params_error_test.cpp spreadsheet_export_test.cpp table_test.cpp
            ${PROJECT_SOURCE_DIR}/reports/tests/text_report_fixtures.cpp
            ${PROJECT_SOURCE_DIR}/reports/tests/workbook_fixtures.cpp
    LIBS lvx_gui_core)
