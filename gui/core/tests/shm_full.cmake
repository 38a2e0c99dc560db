# The instance registry over a /dev/shm that is full: the test program runs over a small tmpfs
# of its own in a private mount namespace (skipped where none can be had).
lvx_add_test(gui_core_shm_full_tests SOURCES shm_full_test.cpp LIBS lvx_gui_core)
