# The task server core over the real transport: intake and replies, with a small test client.
lvx_add_test(server_core_tests
    SOURCES intake_test.cpp check_test.cpp solve_test.cpp scan_run_test.cpp test_client.cpp
    LIBS lvx_server)
