# DCP end to end in a network namespace with a veth pair (tests/e2e/dcp/dcp_e2e.sh): the command line
# against the simulator and a Scapy responder, Scapy against the simulator, tshark over the frames.
# Skipped when the machine allows no namespace.
add_test(NAME e2e_dcp COMMAND ${CMAKE_CURRENT_LIST_DIR}/dcp/dcp_e2e.sh ${UC51820_BIN_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/data)
set_tests_properties(e2e_dcp PROPERTIES LABELS e2e TIMEOUT 180 SKIP_RETURN_CODE 77)
