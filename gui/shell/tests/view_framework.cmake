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
