# A right-pane view in the main frame over the program's project document (ViewsTest of
# project_views_test_support.h), under a display: templates through chained factories with the
# 3D picture, the initial update, Copy, and the busy state of a task. Of the view libraries it
# names the editor's alone, which brings the picture's along.
lvx_add_test(gui_editor_views_tests
    SOURCES project_views_test.cpp
    LIBS lvx_gui_editor lvx_common_ui_testing
    NEEDS_DISPLAY)
