# The editors' exchange of tables with CSV files and workbooks; no toolkit, no display.
lvx_add_test(editors_table_exchange_tests
    SOURCES table_exchange_test.cpp
    LIBS lvx_editors_common lvx_reports_test_fixtures)
