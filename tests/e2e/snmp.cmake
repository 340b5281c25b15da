# End to end on loopback: the simulated converter's SNMP agent after an update, with net-snmp's
# tools and uc51820-cli snmp. Each test has its own 127.0.0.x address; the agent listens on 16161.
add_executable(e2e_snmp_tests ${CMAKE_CURRENT_LIST_DIR}/snmp/snmp_e2e_test.cpp)
target_link_libraries(e2e_snmp_tests PRIVATE uc51820_test_support GTest::gtest GTest::gtest_main)
add_dependencies(e2e_snmp_tests uc51820-cli uc51820-sim uc51820-update-tool)
foreach(case EveryRecordAnswersItsCommunityAndNoOther:127.0.0.81
             SetIsEchoedIntoTheReadArrayAndReadRecordsAreNotWritable:127.0.0.82
             SnmpV3UserAtEachSecurityLevel:127.0.0.83 ChangeTrapReachesSnmptrapd:127.0.0.84
             CommandLineGetsWalksSetsAndTests:127.0.0.85 AnSnmpPortInUseIsNamed:127.0.0.86
             OnlyTheApplicationServesTheImageInItsFlash:127.0.0.89)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 name)
    list(GET parts 1 address)
    add_test(NAME e2e_snmp.${name} COMMAND e2e_snmp_tests --gtest_filter=SnmpEndToEnd.${name})
    set_tests_properties(e2e_snmp.${name} PROPERTIES LABELS e2e TIMEOUT 120
        ENVIRONMENT "UC51820_E2E_ADDRESS=${address};DISPLAY=;WAYLAND_DISPLAY=;MIBS=")
endforeach()
