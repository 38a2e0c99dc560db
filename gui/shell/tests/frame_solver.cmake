# The main frame against the built Solver program, headless: Check, Start with the name prompt,
# Stop and Delete results, given through the frame's buttons.
if(TARGET lumavex-solver AND TARGET lvx_server)
    lvx_add_test(gui_shell_frame_solver_tests
        SOURCES frame_solver_test.cpp
        LIBS lvx_gui_shell lvx_solver_test_process lvx_common_ui_testing
        NEEDS_DISPLAY)
    add_dependencies(gui_shell_frame_solver_tests lumavex-solver)
endif()
