# The drag rules of the project pane's trees without a display: the third of a row a drop
# lands in, where the item goes, the dragged branch refused, the drop mark's band and the
# scroll bands.
lvx_add_test(gui_shell_drag_rules_tests
    SOURCES drag_tree_rules_test.cpp
    LIBS lvx_gui_shell)
# The drag tree's hooks on a real control: a tree built with AddRoot and emptied, a refused
# selection change, the label editor.
lvx_add_test(gui_shell_drag_tree_tests
    SOURCES drag_tree_ctrl_test.cpp
    LIBS lvx_gui_shell lvx_common_ui_testing
    NEEDS_DISPLAY)
