# Readers of model/: the input parameters, the result records of a step, the scanning plan with
# its results, and the task result file that holds them all.
lvx_add_fuzzer(in_params SOURCES in_params_fuzz.cpp LIBS lvx_model)
lvx_add_fuzzer(out_params SOURCES out_params_fuzz.cpp LIBS lvx_model)
lvx_add_fuzzer(transmitted_orders SOURCES transmitted_orders_fuzz.cpp LIBS lvx_model)
lvx_add_fuzzer(near_field SOURCES near_field_fuzz.cpp LIBS lvx_model)
lvx_add_fuzzer(scan_plan SOURCES scan_plan_fuzz.cpp LIBS lvx_model)
lvx_add_fuzzer(task_result_file SOURCES task_result_file_fuzz.cpp LIBS lvx_model)
