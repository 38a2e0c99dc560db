# The main frame's commands under a display: menus, buttons and keys with their ids, texts and
# prompts, the route of a command and its rules, the pane switches, the editors' start, the
# Results tab's commands and the XML export, read back by Vestrel's reader; the results store's
# saves and deletes, with instance_peer as another running instance.
lvx_add_test(gui_shell_frame_command_tests
    SOURCES frame_commands_test.cpp
    LIBS lvx_gui_shell lvx_vestrel_core lvx_xml_input_fixtures lvx_instance_test_support
         lvx_common_ui_testing
    NEEDS_DISPLAY)
add_dependencies(gui_shell_frame_command_tests gui_core_instance_peer)
