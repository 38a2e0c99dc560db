lvx_add_test(vestrel_result_xml_tests
    SOURCES result_xml_messages_test.cpp result_xml_steps_test.cpp result_xml_results_test.cpp
    LIBS lvx_vestrel_core)
