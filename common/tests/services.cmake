# A separate program the tests start: real processes for the shared task counter, the log
# written by two programs at once, the helper-program launcher and crash reports.
add_executable(common_services_child services_child.cpp)
target_link_libraries(common_services_child PRIVATE lvx_common)

lvx_add_test(common_services_tests
    SOURCES registry_test.cpp data_folders_test.cpp helpers_test.cpp log_session_test.cpp
            crash_report_test.cpp program_start_test.cpp
    LIBS lvx_common)
target_compile_definitions(common_services_tests PRIVATE
    LVX_COMMON_CHILD="$<TARGET_FILE:common_services_child>")
add_dependencies(common_services_tests common_services_child)
