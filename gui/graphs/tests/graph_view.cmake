# The graph view's rules without a display: its lists and key table, the range text, the order
# -1 candidates and additions, the export's curves and chart, the order efficiency dialog's
# choices.
lvx_add_test(gui_graphs_graph_view_rules_tests
    SOURCES graph_view_rules_test.cpp
    LIBS lvx_gui_graphs lvx_gui_core lvx_reports lvx_reports_test_fixtures)
# The graph view under a display in the program's own setup: the lists and buttons, colours,
# toggles, a function added through its dialog and drawn at its values, copy, print and preview,
# the export read back, the order efficiency dialog and the order -1 of reflected and of
# transmitted light, a large graph.
lvx_add_test(gui_graphs_graph_view_window_tests
    SOURCES graph_view_test.cpp
    LIBS lvx_lumavex_app lvx_gui_graphs lvx_gui_results lvx_gui_core lvx_gui_shell lvx_reports
         lvx_gui_editor lvx_gui_input lvx_model lvx_gui_core_results_fixture lvx_reports_test_fixtures lvx_common_ui_testing
    NEEDS_DISPLAY)
