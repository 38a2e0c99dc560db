# The enabling and check rules of the main frame's commands, without a window.
lvx_add_test(gui_core_frame_command_tests
    SOURCES frame_command_rules_test.cpp
    LIBS lvx_gui_core)
