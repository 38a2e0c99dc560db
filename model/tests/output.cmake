lvx_add_test(model_output_tests
    SOURCES out_params_test.cpp transmitted_orders_test.cpp near_field_test.cpp
            check_exception_test.cpp column_id_test.cpp
    LIBS lvx_model)
# The task result file: layout, both time forms, refusals, round trips and safe writes.
lvx_add_test(model_task_file_tests SOURCES task_result_file_test.cpp LIBS lvx_model)
