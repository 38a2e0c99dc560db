# Table printing: the page layout with a measurer of the test's own, the cells and colours of a
# page rendered into a bitmap, and a print job into a PostScript file.
lvx_add_test(gui_shell_table_printing_tests
    SOURCES table_printing_test.cpp
    LIBS lvx_gui_shell lvx_reports_test_fixtures lvx_common_ui_testing
    NEEDS_DISPLAY)
