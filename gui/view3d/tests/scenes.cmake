# The scenes of the diffraction picture (the beams with their polarisation figures, the
# diffraction scene) and of the frame of the 3D graphs, through the recording facade.
lvx_add_test(view3d_scene_tests
    SOURCES order_test.cpp diffraction_test.cpp graph2d_scan_test.cpp test_font_owner.cpp
    LIBS lvx_view3d)
# The diffraction picture of a loaded result filled into the real scene.
lvx_add_test(view3d_scene_fill_tests
    SOURCES diffraction_fill_test.cpp test_font_owner.cpp
    LIBS lvx_view3d lvx_gui_core)
# The scenes rendered through OSMesa: pixels, turns, window texts in frames large and small, and
# every order the scene can hold; the pictures are written as PNG files to be looked at.
lvx_add_test(view3d_scene_offscreen_tests
    SOURCES scene_offscreen_test.cpp test_font_owner.cpp png_file.cpp osmesa_leaks.cpp
    LIBS lvx_view3d)
