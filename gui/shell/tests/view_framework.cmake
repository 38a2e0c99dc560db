# The view framework under a display: form views with their keys, help, print and resizer, the
# parameter edit field with its unit commands, and the embedded property sheet.
lvx_add_test(gui_shell_view_tests
    SOURCES form_view_test.cpp param_edit_test.cpp property_sheet_test.cpp
    LIBS lvx_gui_shell lvx_common_ui_testing
    NEEDS_DISPLAY)
# File dialogs, the tree icons, the indicator light and the rich-text file loader.
lvx_add_test(gui_shell_controls_tests
    SOURCES small_controls_test.cpp
    LIBS lvx_gui_shell lvx_common_ui_testing
    NEEDS_DISPLAY)
# Lumavex's application and main frame: the start-up and shut-down in the test process (with
# instance_peer of the registry tests as another running instance), the frame's panes, views,
# tabs and status pane.
lvx_add_test(gui_shell_frame_tests
    SOURCES app_start_test.cpp main_frame_test.cpp
    LIBS lvx_gui_shell lvx_instance_test_support lvx_common_ui_testing
    NEEDS_DISPLAY)
add_dependencies(gui_shell_frame_tests gui_core_instance_peer)
