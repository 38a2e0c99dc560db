# The picture control in real windows on a display: the choice of mode at each paint, the mouse
# tools and their commands, frames compared by their pixels (on the screen, in the buffer and
# off screen), the glyph lists of the fonts, and the indirect-painting command. Screenshots go
# to the test's build folder.
lvx_add_test(view3d_picture_tests
    SOURCES picture_test.cpp picture_test_frame.cpp
    LIBS lvx_view3d_picture lvx_view3d lvx_common_ui lvx_common_ui_testing
    NEEDS_DISPLAY)
