# The primitives, scenes and the recording facade: no GL library, no display.
lvx_add_test(view3d_tests
    SOURCES recorder_test.cpp primitive_test.cpp drawing_test.cpp ray_plane_test.cpp
            font_label_test.cpp xyz_system_test.cpp surface_plot_test.cpp
    LIBS lvx_view3d lvx_view3d_test_font)

# Our project and unproject against libGLU's (pure functions of the matrices passed).
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
lvx_add_test(view3d_matrix_tests SOURCES gl_matrix_test.cpp LIBS lvx_view3d OpenGL::GLU)

# Frames rendered through OSMesa, written as PNG files into the test's build folder to be
# looked at; and the library's own symbols.
lvx_add_test(view3d_offscreen_tests
    SOURCES offscreen_test.cpp picture_state_test.cpp png_file.cpp osmesa_leaks.cpp
    LIBS lvx_view3d lvx_view3d_test_font)
target_compile_definitions(view3d_offscreen_tests PRIVATE
    LVX_VIEW3D_LIBRARY="$<TARGET_FILE:lvx_view3d>")
