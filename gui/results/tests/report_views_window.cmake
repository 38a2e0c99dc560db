# The order report view and the text report view in the program's own setup under a display, on
# the computed-result fixture: zoom, column widths, the transmitted line, settings, colours,
# export, the report source with "Save" and "Delete", Select All, printing into bitmaps, bad
# input, screenshots at 1280 x 1024, and the views on the 100 x 100 fixture.
lvx_add_test(gui_results_report_views_tests
    SOURCES report_views_test.cpp
    LIBS lvx_lumavex_app lvx_gui_results lvx_gui_editor lvx_gui_input lvx_gui_shell lvx_gui_core
         lvx_model lvx_gui_core_results_fixture lvx_reports_test_fixtures lvx_common_ui_testing
    NEEDS_DISPLAY)
