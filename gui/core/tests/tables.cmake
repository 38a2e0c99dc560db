# The scanning-plan error box, user tables with their records and cell texts, and the export
# of a table into a workbook (read back by the independent reader).
lvx_add_test(gui_core_table_tests
    SOURCES scan_params_error_test.cpp spreadsheet_export_test.cpp table_test.cpp
    LIBS lvx_gui_core lvx_reports_test_fixtures)
