# The grating view's rules over the project's input, without a display: the shape buttons with
# the radii they mend, the plane-section spins, what the picture is built from and its key.
lvx_add_test(gui_editor_grating_rules_tests
    SOURCES grating_view_rules_test.cpp
    LIBS lvx_gui_editor lvx_gui_input)
# The grating view in the main frame under a display: the shapes with their radii, the beam and
# the grooved area, the section spins, the Fix Focus mounting, the profiles, the picture by its
# pixels and rebuilds, a task's busy state, the layout and bad input in every field.
lvx_add_test(gui_editor_grating_view_tests
    SOURCES grating_view_test.cpp
    LIBS lvx_gui_editor lvx_common_ui_testing
    NEEDS_DISPLAY)
