# What the clients of the Solver share: the task's input and output mappings as they write and
# read them, and the day form of elapsed times with the final times of a task.
lvx_add_test(common_client_side_tests
    SOURCES task_mappings_test.cpp elapsed_time_test.cpp
    LIBS lvx_common)
