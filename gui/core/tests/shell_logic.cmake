# The shell's logic without the toolkit: the status pane's text.
lvx_add_test(gui_core_shell_logic_tests
    SOURCES status_text_test.cpp
    LIBS lvx_gui_core)
