# Sulcarel's Tools menu under a display: the conversions to a polygon, a series and a spline,
# the two randomisations of one profile, and the bulk randomisation with its progress window,
# every dialog, save dialog, folder question and message box answered by script.
lvx_add_test(sulcarel_tools_tests
    SOURCES conversion_commands_test.cpp randomize_commands_test.cpp
            bulk_randomization_test.cpp
            ${PROJECT_SOURCE_DIR}/editors/common/ui/tests/table_edit_fixture.cpp
    LIBS lvx_sulcarel_app lvx_common_ui_testing
    NEEDS_DISPLAY)
