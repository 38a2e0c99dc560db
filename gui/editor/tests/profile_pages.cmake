# The border view's table-profile pages (polygonal, trigonometric, cubic spline) and its
# section-dependent page under a display, in the stand-in of the profile type page
# (border_view_test_support.h) over a real border graph.
lvx_add_test(gui_editor_profile_pages_tests
    SOURCES table_profile_pages_test.cpp section_page_test.cpp
    LIBS lvx_gui_editor lvx_kernel lvx_common_ui_testing
    NEEDS_DISPLAY)
