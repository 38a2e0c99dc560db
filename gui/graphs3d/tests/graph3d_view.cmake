# What the 3D graph view computes from a graph, without a display, over the computed 2D scanning
# of the results fixture: names and lists, captions, legend rows, bounds, the scene's bound
# order, the logarithmic axes the values allow, the mesh number of a text, and the efficiencies
# of order -1 (candidates, additions and their messages) against recording stand-ins.
lvx_add_test(gui_graphs3d_rules_tests
    SOURCES graph3d_rules_test.cpp
    LIBS lvx_gui_graphs3d lvx_gui_core lvx_gui_core_results_fixture)
# The 3D graph view under a display in the program's own setup: shown for the fixture's 3D
# graph through the Results tab's store, its opening view, lists, legend, toggles and the
# mesh number, the unit menus, the export, the printed page and the preview, the order -1
# additions and the 3D side file, hiding and showing, an add through the dialog, with screenshots
# in the test's build folder.
lvx_add_test(gui_graphs3d_view_window_tests
    SOURCES graph3d_view_test.cpp
    LIBS lvx_lumavex_app lvx_gui_graphs3d lvx_gui_core lvx_gui_shell lvx_gui_core_results_fixture
         lvx_reports_test_fixtures lvx_common_ui_testing
    NEEDS_DISPLAY)
