# What the table imports make of the rows they read (units, headings, refusals); no toolkit.
lvx_add_test(indexelle_table_import_tests
    SOURCES ri_table_import_test.cpp
    LIBS lvx_indexelle)
