# Termination signals through the self-pipe, and what the system description tells.
lvx_add_test(platform_signals_tests SOURCES termination_signals_test.cpp LIBS lvx_platform)
