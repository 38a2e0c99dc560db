# The scanning view in the main frame over the program's project document, under a display:
# the plan's tree and the parameter list, the value fields with their stores and refusals, the
# units, the label editing of item numbers, the commands with their guards, the hooks of the
# document and the input, and the busy state of a task.
lvx_add_test(gui_editor_scanning_view_tests
    SOURCES scanning_view_test.cpp
    LIBS lvx_gui_editor lvx_common_ui_testing
    NEEDS_DISPLAY)
