lvx_add_test(reports_xml_tests
    SOURCES xml_document_test.cpp xml_saver_test.cpp
    LIBS lvx_reports)
