lvx_add_test(vestrel_xml_input_tests
    SOURCES xml_load_exception_test.cpp
    LIBS lvx_vestrel_core)
