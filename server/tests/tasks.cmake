# The task server's model: settings and folders, task records and lists, the expansion of a
# scanning plan into steps, applying a step to the input and the consistency of a plan, the
# texts of the progress display, the files a task leaves.
lvx_add_test(server_tasks_tests
    SOURCES settings_test.cpp task_test.cpp task_lists_test.cpp step_list_test.cpp
            check_scan_plan_test.cpp apply_scan_step_test.cpp progress_text_test.cpp
            result_files_test.cpp task_failure_test.cpp
    LIBS lvx_server)
