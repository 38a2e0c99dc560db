# The rules of the user table view and its dialogs without a display: names, row buttons, block
# moves, units and formats, zoom and widths, cell colours, the rows "<" collects from step trees
# of plans made by the plan's functions, and the columns offered.
lvx_add_test(gui_results_table_rules_tests
    SOURCES table_view_rules_test.cpp
    LIBS lvx_gui_results lvx_gui_editor lvx_gui_core lvx_model lvx_common)
