# The table editing controls, the table shown in a list, the small dialogs, the resource
# pieces, the application and the main window of the editors, under a display.
lvx_add_test(editors_ui_tests
    SOURCES list_ctrl_ex_test.cpp editor_dialogs_test.cpp table_list_test.cpp frame_bars_test.cpp
            editor_app_test.cpp
    LIBS lvx_editors_ui lvx_table_edit_fixture lvx_common_ui lvx_common lvx_common_ui_testing
    NEEDS_DISPLAY)
