# The graph view's rules without a display: its lists and key table, the range text, the order
# -1 candidates and additions, the export's curves and chart, the order efficiency dialog's
# choices.
lvx_add_test(gui_graphs_graph_view_rules_tests
    SOURCES graph_view_rules_test.cpp
    LIBS lvx_gui_graphs lvx_gui_core lvx_reports lvx_reports_test_fixtures)
