# The scanning plan's tree and its edits on plans made by the plan's functions, without a
# display.
lvx_add_test(gui_editor_scan_plan_tree_tests
    SOURCES scan_plan_tree_test.cpp
    LIBS lvx_gui_editor lvx_gui_core lvx_model lvx_common)
# The tree control of the scanning plan and the filled parameter list under a display.
lvx_add_test(gui_editor_scan_plan_window_tests
    SOURCES lvx_scanning_parameters_test.cpp
    LIBS lvx_gui_editor lvx_gui_shell lvx_gui_core lvx_model lvx_common lvx_common_ui_testing
    NEEDS_DISPLAY)
# The tree of a result's computed steps on plans made by the plan's functions, and on results
# written to a results folder of the test's own, without a display.
lvx_add_test(gui_editor_scan_step_tree_tests
    SOURCES scan_step_tree_test.cpp
    LIBS lvx_gui_editor lvx_gui_core lvx_model lvx_common)
