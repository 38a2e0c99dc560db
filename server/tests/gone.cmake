# Tasks whose client process has ended, with the client process of core.cmake.
lvx_add_test(server_gone_client_tests SOURCES gone_client_test.cpp
    LIBS lvx_server_test_client)
target_compile_definitions(server_gone_client_tests PRIVATE
    LVX_SERVER_CLIENT_CHILD="$<TARGET_FILE:server_client_child>")
add_dependencies(server_gone_client_tests server_client_child)
