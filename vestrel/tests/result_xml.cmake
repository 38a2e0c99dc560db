lvx_add_test(vestrel_result_xml_tests
    SOURCES result_xml_messages_test.cpp result_xml_steps_test.cpp result_xml_results_test.cpp
    LIBS lvx_vestrel_core)
# The result file's numbers of points and terms against the task server's preparation of steps.
if(TARGET lvx_server)
    lvx_add_test(vestrel_result_terms_tests
        SOURCES result_xml_terms_test.cpp
        LIBS lvx_vestrel_core lvx_server)
endif()
