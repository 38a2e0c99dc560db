# The fixture of a computed result in the results folder (results_fixture.h): a library of its
# own, so that the window tests and the benchmarks of every result view build on the same
# result.
add_library(lvx_gui_core_results_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/results_fixture.cpp)
target_link_libraries(lvx_gui_core_results_fixture PUBLIC lvx_gui_core)
