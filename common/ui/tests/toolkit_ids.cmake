# The one table of command ids and toolkit ids (no display: it is arithmetic over the lists).
lvx_add_test(common_ui_toolkit_id_tests
    SOURCES toolkit_id_table_test.cpp
    LIBS lvx_common_ui)
