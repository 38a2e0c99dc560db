# The document: commit step, cell edits, the row commands and the graph's state; no display.
lvx_add_test(indexelle_document_tests
    SOURCES indexelle_doc_test.cpp broken_line_graph_test.cpp
    LIBS lvx_indexelle)
