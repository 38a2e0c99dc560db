# The table of cell texts both editors hold; no toolkit, no display.
lvx_add_test(editors_text_table_tests
    SOURCES text_table_test.cpp
    LIBS lvx_editors_common)
