# The scanning plan's tree and its edits on plans made by the plan's functions, without a
# display.
lvx_add_test(gui_editor_scan_plan_tree_tests
    SOURCES scan_plan_tree_test.cpp
    LIBS lvx_gui_editor lvx_gui_core lvx_model lvx_common)
