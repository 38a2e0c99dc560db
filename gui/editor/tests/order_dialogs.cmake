# The order strip's geometry and the adjust dialog's gradients, without a display.
lvx_add_test(gui_editor_order_geometry_tests
    SOURCES order_strip_geometry_test.cpp
    LIBS lvx_gui_editor)
# The order strip and the order dialogs as real windows under a display.
lvx_add_test(gui_editor_order_window_tests
    SOURCES lvx_order_selector_test.cpp lvx_order_adjust_dialog_test.cpp lvx_order_dialog_test.cpp
    LIBS lvx_gui_editor lvx_common_ui_testing
    NEEDS_DISPLAY)
