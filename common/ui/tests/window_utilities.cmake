# The window utilities under a display: the page decoration and the node marker drawn into
# bitmaps, the print dialog, the off-screen surface, the hyperlink, the message box, the dialog
# templates, the About box with its system information, and the test support itself.
lvx_add_test(common_ui_tests
    SOURCES print_margins_test.cpp dialog_template_test.cpp print_dialog_test.cpp
            window_utilities_test.cpp about_dialog_test.cpp node_marker_test.cpp
    LIBS lvx_common_ui lvx_common_ui_testing
    NEEDS_DISPLAY)
