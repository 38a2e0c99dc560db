# The Results tab's rules over an in-memory tree and a results folder of the test's own, without
# a display: kinds, children, leaving a modified result, renames, drops and the enable table.
lvx_add_test(gui_results_rules_tests
    SOURCES results_tab_rules_test.cpp
    LIBS lvx_gui_results lvx_gui_core)
