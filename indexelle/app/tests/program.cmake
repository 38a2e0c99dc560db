# Indexelle, the program, under a display: its start, its documents and files, the table window
# and the main window's commands, run in the test process with a home of their own.
lvx_add_test(indexelle_app_tests
    SOURCES app_start_test.cpp document_files_test.cpp table_window_test.cpp
            frame_commands_test.cpp table_exchange_test.cpp
    LIBS lvx_indexelle_app lvx_table_edit_fixture lvx_common_ui_testing
    NEEDS_DISPLAY)
