# Named mappings over a /dev/shm that is full: each test program runs over a small tmpfs of its
# own in a private mount namespace (skipped where no namespace can be had).
lvx_add_test(platform_shm_full_tests SOURCES shm_full_test.cpp LIBS lvx_platform)
