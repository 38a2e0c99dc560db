# The Solver program and a client over a /dev/shm that is full: the test program runs over a
# small tmpfs of its own in a private mount namespace (skipped where none can be had).
lvx_add_test(server_shm_full_tests
    SOURCES shm_full_test.cpp solver_process.cpp test_client.cpp
    LIBS lvx_solver_app)
target_compile_definitions(server_shm_full_tests
    PRIVATE LUMAVEX_SOLVER_PROGRAM="$<TARGET_FILE:lumavex-solver>")
add_dependencies(server_shm_full_tests lumavex-solver)
