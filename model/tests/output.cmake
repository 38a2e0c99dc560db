lvx_add_test(model_output_tests
    SOURCES out_params_test.cpp transmitted_orders_test.cpp near_field_test.cpp
            check_exception_test.cpp column_id_test.cpp
    LIBS lvx_model)
