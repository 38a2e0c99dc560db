lvx_add_test(common_tests
    SOURCES storage_test.cpp task_records_test.cpp storage_alloc_failure_test.cpp
            number_text_test.cpp
    LIBS lvx_common)
