# The programs laid out as an installation under a temporary prefix: the workspace rule, the shipped
# languages and the update tool's job as an installed configurator meets them.
add_executable(e2e_install_tests ${CMAKE_CURRENT_LIST_DIR}/install/install_e2e_test.cpp)
target_link_libraries(e2e_install_tests PRIVATE uc51820_test_support GTest::gtest GTest::gtest_main)
add_dependencies(e2e_install_tests uc51820-cli uc51820-update-tool workspace_files)
if(UC51820_GUI)
    add_dependencies(e2e_install_tests uc51820)
    target_compile_definitions(e2e_install_tests PRIVATE UC51820_TEST_GUI)
endif()
gtest_discover_tests(e2e_install_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX e2e_install.
    PROPERTIES LABELS e2e TIMEOUT 120 ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=")
