lvx_add_test(reports_xml_tests
    SOURCES xml_document_test.cpp
    LIBS lvx_reports)
