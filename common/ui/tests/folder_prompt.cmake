# The folder prompt of the interactive programs under a display.
lvx_add_test(common_ui_folder_prompt_tests
    SOURCES folder_prompt_test.cpp
    LIBS lvx_common_ui lvx_common_ui_testing
    NEEDS_DISPLAY)
