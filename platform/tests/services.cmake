lvx_add_test(platform_services_tests
    SOURCES named_mutex_test.cpp
    LIBS lvx_platform)
