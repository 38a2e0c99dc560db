lvx_add_test(vestrel_xml_input_tests
    SOURCES xml_load_exception_test.cpp xml_input_reader_test.cpp xml_round_trip_test.cpp
    LIBS lvx_vestrel_core lvx_xml_input_fixtures)
