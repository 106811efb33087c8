# The remote-config client's tests fetch from a loopback server.
target_sources(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/device/loopback_http_server.cpp)
target_include_directories(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/device)
