# Which cells of a profile table the user may type into, by profile type and subtype; under a
# display, the same rule on the editors' report list.
lvx_add_test(sulcarel_cell_rule_tests
    SOURCES profile_cell_rule_test.cpp
    LIBS lvx_sulcarel)
if(TARGET lvx_editors_ui)
    lvx_add_test(sulcarel_cell_rule_gui_tests
        SOURCES profile_cell_rule_gui_test.cpp
        LIBS lvx_sulcarel lvx_editors_ui lvx_table_edit_fixture lvx_common_ui lvx_common_ui_testing
        NEEDS_DISPLAY)
endif()
