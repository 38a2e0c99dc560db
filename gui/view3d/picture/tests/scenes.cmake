# The diffraction scene in a real picture control with the toolkit's glyphs: the screen's
# resolution taken from the toolkit, the window texts inside pictures large and small.
# Screenshots go to the test's build folder.
lvx_add_test(view3d_scene_picture_tests
    SOURCES scene_picture_test.cpp picture_test_frame.cpp
    LIBS lvx_view3d_picture lvx_view3d lvx_common_ui lvx_common_ui_testing
    NEEDS_DISPLAY)
