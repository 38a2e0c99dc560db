# The print preview under a display, over a printout of its own: the frame, the first page, the
# page count, the mapping of the printer's pixels and the Print button.
lvx_add_test(common_ui_print_preview_tests
    SOURCES print_preview_test.cpp
    LIBS lvx_common_ui lvx_common_ui_testing
    NEEDS_DISPLAY)
