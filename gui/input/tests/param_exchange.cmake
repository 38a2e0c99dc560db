# The data exchange of the input views: the exchange context and the parameter exchange of every
# control id, its checks, recomputations and messages.
lvx_add_test(gui_input_exchange_tests
    SOURCES data_exchange_test.cpp param_exchange_test.cpp
    LIBS lvx_gui_input lvx_server)
