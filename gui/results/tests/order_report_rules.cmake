# The rules of the order report list and the text report view without a display: the columns
# from the records and the polarization, the cell texts and their "--", titles with units, the
# Rayleigh highlight, the unit cycle, the format menu's record and the report source.
lvx_add_test(gui_results_order_report_rules_tests
    SOURCES order_report_rules_test.cpp
    LIBS lvx_gui_results lvx_gui_core lvx_gui_input lvx_model lvx_reports lvx_reports_test_fixtures
         lvx_common)
