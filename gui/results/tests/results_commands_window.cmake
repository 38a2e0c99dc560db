# The results commands in the program's own setup under a display, on results folders of the
# tests' own filled with the computed-result fixture, with instance_peer as another running
# instance and the independent workbook reader reading the exports back.
lvx_add_test(gui_results_commands_tests
    SOURCES results_commands_test.cpp
    LIBS lvx_lumavex_app lvx_instance_test_support lvx_gui_core_results_fixture
         lvx_reports_test_fixtures lvx_common_ui_testing
    NEEDS_DISPLAY)
add_dependencies(gui_results_commands_tests gui_core_instance_peer)
