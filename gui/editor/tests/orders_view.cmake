# The orders view in the main frame over the program's project document (ViewsTest), shown by
# the Results tab for results written to the test's own results folder (among them the
# computed-result fixture), under a display: the step shown in the picture, the order dialog's
# changes, the rebuild flag, the picture tools, pixels and screenshots.
lvx_add_test(gui_editor_orders_view_tests
    SOURCES orders_view_test.cpp
    LIBS lvx_gui_editor lvx_gui_results lvx_gui_core_results_fixture lvx_common_ui_testing
    NEEDS_DISPLAY)
