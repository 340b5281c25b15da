# The update tool where its job or an image it names is a FIFO or a device: an error naming it,
# never a tool that waits for ever (a hang shows up as the time-out).
add_executable(e2e_update_tool_files_tests ${CMAKE_CURRENT_LIST_DIR}/update_tool_files/update_tool_files_test.cpp)
target_link_libraries(e2e_update_tool_files_tests PRIVATE uc51820_test_support GTest::gtest GTest::gtest_main)
add_dependencies(e2e_update_tool_files_tests uc51820-update-tool)
if(UC51820_GUI)
    target_compile_definitions(e2e_update_tool_files_tests PRIVATE UC51820_TOOL_HAS_WINDOW)
endif()
gtest_discover_tests(e2e_update_tool_files_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 60 ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=")
