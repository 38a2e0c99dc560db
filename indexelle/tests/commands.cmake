# The rule of the main window's commands: which are enabled and checked, with and without a
# document; no display.
lvx_add_test(indexelle_command_tests
    SOURCES indexelle_commands_test.cpp
    LIBS lvx_indexelle)
