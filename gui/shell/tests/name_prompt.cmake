# The prompt for the name of a new result, under a display.
lvx_add_test(gui_shell_name_prompt_tests
    SOURCES task_received_dialog_test.cpp
    LIBS lvx_gui_shell lvx_common_ui_testing
    NEEDS_DISPLAY)
