# The 3D graph control in a real window on a display, on the computed-result fixture opened in
# the active document: adding and removing functions (dialog 1542 and the message boxes answered
# by script), the graph pass through the recording facade, the context menu, the saved view,
# the unit commands, and the pictures by their pixels (image, clipboard, print, both modes).
# Screenshots go to the test's build folder.
lvx_add_test(view3d_graphs_picture_tests
    SOURCES picture_2d_test.cpp
    LIBS lvx_view3d_graphs lvx_gui_core_results_fixture lvx_common_ui_testing
    NEEDS_DISPLAY)
# The context menu is a popup the toolkit's screen context does not see: the screen is read
# from the X server itself.
find_package(X11 REQUIRED)
target_link_libraries(view3d_graphs_picture_tests PRIVATE X11::X11)
