# What the main window's commands and table exchange decide without the toolkit: the enabling
# rule of the commands, the rows an export writes and the rows an import accepts. No display.
lvx_add_test(sulcarel_frame_rule_tests
    SOURCES sulcarel_commands_test.cpp profile_table_exchange_test.cpp
    LIBS lvx_sulcarel)
