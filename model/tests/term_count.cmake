lvx_add_test(model_term_count_tests
    SOURCES term_count_rule_test.cpp border_numbering_test.cpp
    LIBS lvx_model)
