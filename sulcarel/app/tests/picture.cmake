# The picture of a Sulcarel document under a display: every kind drawn and read by its pixels,
# the mouse on the real window of a new document (handles, nodes, tools, pan and zoom), the
# status pane and the right button's menu.
lvx_add_test(sulcarel_picture_tests
    SOURCES picture_window_test.cpp
    LIBS lvx_sulcarel_app lvx_table_edit_fixture lvx_common_ui_testing
    NEEDS_DISPLAY)
