# The accuracy view's rules over the project's input and plan, without a display: the spins of N
# and L, the plan's ranges after a change of solver type, L from the propagating orders.
lvx_add_test(gui_editor_accuracy_rules_tests
    SOURCES accuracy_view_rules_test.cpp
    LIBS lvx_gui_editor lvx_gui_input)
# The accuracy view in the main frame under a display, beside the scanning view: the solver type
# with L and the plan, the conductivity with the mountings, the spins, a new project's switches,
# a task's busy state, the layout and bad input in both fields.
lvx_add_test(gui_editor_accuracy_view_tests
    SOURCES accuracy_view_test.cpp
    LIBS lvx_gui_editor lvx_common_ui_testing
    NEEDS_DISPLAY)
