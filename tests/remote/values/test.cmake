# The cross-promotion tests run on the real scene parts (and the opener of the mission),
# with pictures from a loopback server.
target_sources(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/device/loopback_http_server.cpp)
target_include_directories(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/device)
target_link_libraries(${tname} PRIVATE rr_scenes)
