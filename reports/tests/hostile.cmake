# Workbooks made to hurt the readers: memory out of proportion, a library that faults.
lvx_add_test(reports_hostile_workbook_tests
    SOURCES hostile_workbook_test.cpp workbook_fixtures.cpp
    LIBS lvx_reports)
