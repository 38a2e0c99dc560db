# The mesh graph, the grating surface and the grating with grooves: their geometry, shades and
# drawing passes through the recording facade, and their pictures rendered off screen.
lvx_add_test(view3d_grating_tests
    SOURCES grating_test.cpp test_font_owner.cpp
    LIBS lvx_view3d)
lvx_add_test(view3d_grating_offscreen_tests
    SOURCES grating_offscreen_test.cpp test_font_owner.cpp png_file.cpp osmesa_leaks.cpp
    LIBS lvx_view3d)
