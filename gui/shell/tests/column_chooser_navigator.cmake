# The column chooser of the order report (dialog 208) and the section navigator of the pictures
# (panel 1318), answered and pressed as a person would.
lvx_add_test(gui_shell_chooser_navigator_tests
    SOURCES adjust_tr_dialog_test.cpp position_on_grating_test.cpp
    LIBS lvx_gui_shell lvx_common_ui_testing
    NEEDS_DISPLAY)
