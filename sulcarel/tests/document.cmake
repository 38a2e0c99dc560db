# The document without its windows: the table view's set-up and initial profiles, the cell
# protocol with the rule of every type and subtype, subtypes, period and coefficient, the depth,
# the row and clipboard commands, and the picture's mouse edits, pan and zoom. No toolkit, no
# display.
lvx_add_test(sulcarel_document_tests
    SOURCES sulcarel_doc_test.cpp sulcarel_doc_rows_test.cpp profile_graph_test.cpp
            profile_picture_test.cpp
    LIBS lvx_sulcarel)
