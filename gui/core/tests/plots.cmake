# The plot builders over fixture plans of the reports' test fixtures.
lvx_add_test(gui_core_plot_tests
    SOURCES plot_test.cpp
    LIBS lvx_gui_core lvx_reports_test_fixtures)
