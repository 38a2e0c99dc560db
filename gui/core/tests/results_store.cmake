# The results store: the names of a result's files and the name check, the store in memory,
# and its task file, side files and whole results in a results folder of the test's own.
lvx_add_test(gui_core_results_store_tests
    SOURCES result_file_names_test.cpp lvx_task_params_test.cpp lvx_task_params_files_test.cpp
    LIBS lvx_gui_core)
