# A separate program the tests start: real processes for process start, crash handling and
# concurrent access.
add_executable(platform_services_child services_child.cpp)
target_link_libraries(platform_services_child PRIVATE lvx_platform)

lvx_add_test(platform_services_tests
    SOURCES named_mutex_test.cpp settings_store_test.cpp process_test.cpp whole_file_test.cpp
            whole_file_copy_test.cpp child_process_test.cpp test_sandbox_test.cpp
    LIBS lvx_platform)
target_compile_definitions(platform_services_tests PRIVATE
    LVX_PLATFORM_CHILD="$<TARGET_FILE:platform_services_child>")
add_dependencies(platform_services_tests platform_services_child)
