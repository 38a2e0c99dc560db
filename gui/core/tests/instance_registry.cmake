# The instance registry between real processes: the tests start instance_peer as the other
# Lumavex instances.
add_executable(gui_core_instance_peer ${CMAKE_CURRENT_LIST_DIR}/instance_peer.cpp)
target_link_libraries(gui_core_instance_peer PRIVATE lvx_gui_core)

lvx_add_test(gui_core_instance_registry_tests
    SOURCES instance_registry_test.cpp
    LIBS lvx_gui_core lvx_instance_test_support)
add_dependencies(gui_core_instance_registry_tests gui_core_instance_peer)
