# The 2D graph window without a display: zoom and move steps, right clicks, unit changes, the
# adds of a function and the list update, colours, captions and bounds.
lvx_add_test(gui_graphs_functions_wnd_state_tests
    SOURCES functions_wnd_state_test.cpp
    LIBS lvx_gui_graphs lvx_gui_core lvx_reports_test_fixtures)
# The 2D graph window under a display with a host of the tests' own: its pictures by their
# pixels, gestures, unit commands, context menu and a large graph.
lvx_add_test(gui_graphs_functions_wnd_window_tests
    SOURCES functions_wnd_test.cpp
    LIBS lvx_gui_graphs lvx_gui_core lvx_gui_shell lvx_reports_test_fixtures lvx_common_ui_testing
    NEEDS_DISPLAY)
