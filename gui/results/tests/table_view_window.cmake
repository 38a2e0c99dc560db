# The user table view in the program's own setup under a display, on results of the tests' own
# (the computed-result fixture, and a 1D result whose steps fail, doubt and pass): its dialogs,
# menus, colours, printing, preview and export, and a table of all steps of the large fixture.
lvx_add_test(gui_results_table_view_tests
    SOURCES table_view_test.cpp
    LIBS lvx_lumavex_app lvx_gui_results lvx_gui_editor lvx_gui_input lvx_gui_shell lvx_gui_core
         lvx_model lvx_gui_core_results_fixture lvx_reports_test_fixtures lvx_common_ui_testing
    NEEDS_DISPLAY)
