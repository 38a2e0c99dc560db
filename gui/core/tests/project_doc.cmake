# The project document and its file, on a results folder and a runtime folder of the test's
# own, with the tree control and the main frame recorded.
lvx_add_test(gui_core_project_doc_tests
    SOURCES project_doc_test.cpp
    LIBS lvx_gui_core)
