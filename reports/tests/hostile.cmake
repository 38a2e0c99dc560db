# Workbooks made to hurt the readers: memory out of proportion, a library that faults.
lvx_add_test(reports_hostile_workbook_tests
    SOURCES hostile_workbook_test.cpp
    LIBS lvx_reports_test_fixtures lvx_reports)
# The .xls library replaced by one that crashes or scribbles, to show the program is out of
# its reach; a program of its own, so no other test meets the stand-in.
lvx_add_test(reports_xls_fault_tests
    SOURCES xls_library_fault_test.cpp
    LIBS lvx_reports_test_fixtures lvx_reports ${CMAKE_DL_LIBS})
