# The document without its windows: the table view's set-up and initial profiles, the cell
# protocol with the rule of every type and subtype, subtypes, period and coefficient, the depth,
# and the row and clipboard commands. No toolkit, no display.
lvx_add_test(sulcarel_document_tests
    SOURCES sulcarel_doc_test.cpp sulcarel_doc_rows_test.cpp profile_graph_test.cpp
    LIBS lvx_sulcarel)
