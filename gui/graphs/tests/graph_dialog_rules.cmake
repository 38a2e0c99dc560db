# The "Add graph" dialogs' rules over plans of the tests' own, without a display.
lvx_add_test(gui_graphs_graph_dialog_rules_tests
    SOURCES graph_dialog_rules_test.cpp
    LIBS lvx_gui_graphs lvx_reports_test_fixtures)
