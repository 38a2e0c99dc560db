# Sulcarel, the program, under a display: its start, the type chooser and its new documents,
# the table window, the period and subtype bars, the main window's commands, the files and the
# table exchange, run in the test process with a home of their own.
lvx_add_test(sulcarel_app_tests
    SOURCES app_start_test.cpp new_document_test.cpp table_window_test.cpp period_bar_test.cpp
            frame_commands_test.cpp document_files_test.cpp table_exchange_test.cpp
    LIBS lvx_sulcarel_app lvx_table_edit_fixture lvx_common_ui_testing
    NEEDS_DISPLAY)
