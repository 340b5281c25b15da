# End to end on loopback: project documents -> uc51820-cli compile -> uc51820-cli job ->
# Ethernet_Update.exe -> uc51820-sim. Each test has its own 127.0.0.x address (the ports are fixed
# by the job format), so they run side by side without a lock. LateRequestsAreNotCarriedOut puts a
# relay on its address and the simulator on the next one (127.0.0.51).
add_executable(e2e_update_tests ${CMAKE_CURRENT_LIST_DIR}/update/update_e2e_test.cpp)
target_link_libraries(e2e_update_tests PRIVATE uc51820_test_support GTest::gtest GTest::gtest_main)
add_dependencies(e2e_update_tests uc51820-cli uc51820-sim uc51820-update-tool)
foreach(case WritesBothImages:127.0.0.41 WritesBothImagesWithTenPercentDropped:127.0.0.42
             FaultyFlashIsAReadBackFailure:127.0.0.43 SilentDeviceIsATimeOut:127.0.0.44
             ReadBackOfAFreshlyWrittenImageEqualsIt:127.0.0.45 ReadOfAnErasedBankIsAChecksumFailure:127.0.0.46
             ReadBackThatFallsSilentForGood:127.0.0.47 ReadBackThatFallsSilentBriefly:127.0.0.48
             WritesBothImagesWithTwentyPercentLostOrTenPercentDamaged:127.0.0.49 LateRequestsAreNotCarriedOut:127.0.0.50
             ReadBackComparedWithAChangedProject:127.0.0.60)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 name)
    list(GET parts 1 address)
    add_test(NAME e2e_update.${name} COMMAND e2e_update_tests --gtest_filter=EndToEnd.${name})
    set_tests_properties(e2e_update.${name} PROPERTIES LABELS e2e TIMEOUT 120
        ENVIRONMENT "UC51820_E2E_ADDRESS=${address};DISPLAY=;WAYLAND_DISPLAY=")
endforeach()
