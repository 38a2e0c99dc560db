# Readers of platform/: the frames a message endpoint receives, and the settings store's file.
lvx_add_fuzzer(endpoint_frames SOURCES endpoint_frames_fuzz.cpp LIBS lvx_platform)
lvx_add_fuzzer(settings_store SOURCES settings_store_fuzz.cpp LIBS lvx_platform)
