# The add-function dialogs' rules over plans of the tests' own, without a display.
lvx_add_test(gui_graphs_plot_dialog_rules_tests
    SOURCES plot_dialog_rules_test.cpp
    LIBS lvx_gui_graphs lvx_reports_test_fixtures)
# Both dialogs under a display, on the computed-result fixture in a results folder of the
# tests' own.
lvx_add_test(gui_graphs_plot_dialog_window_tests
    SOURCES plot_dialogs_test.cpp
    LIBS lvx_gui_graphs lvx_gui_editor lvx_gui_core lvx_gui_core_results_fixture
         lvx_common_ui_testing
    NEEDS_DISPLAY)
