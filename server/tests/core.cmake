# The task server core over the real transport: intake and replies, solving, the window's
# operations and the close, with a small test client; a client process to be killed mid-task.
add_executable(server_client_child client_child.cpp)
target_link_libraries(server_client_child PRIVATE lvx_server_test_client)

lvx_add_test(server_core_tests
    SOURCES intake_test.cpp check_test.cpp solve_test.cpp scan_run_test.cpp hung_client_test.cpp
            window_ops_test.cpp close_test.cpp solver_road_test.cpp
    LIBS lvx_server_test_client)
target_compile_definitions(server_core_tests PRIVATE
    LVX_SERVER_CLIENT_CHILD="$<TARGET_FILE:server_client_child>")
add_dependencies(server_core_tests server_client_child)
