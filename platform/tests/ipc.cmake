# Message endpoints, named mappings and the single-instance token, tested between real
# processes: the tests start platform_ipc_test_peer as the other side.
add_executable(platform_ipc_test_peer ${CMAKE_CURRENT_LIST_DIR}/ipc_test_peer.cpp)
target_link_libraries(platform_ipc_test_peer PRIVATE lvx_platform)

lvx_add_test(platform_ipc_tests SOURCES ipc_test.cpp LIBS lvx_platform)
target_compile_definitions(platform_ipc_tests
    PRIVATE IPC_TEST_PEER="$<TARGET_FILE:platform_ipc_test_peer>")
add_dependencies(platform_ipc_tests platform_ipc_test_peer)
