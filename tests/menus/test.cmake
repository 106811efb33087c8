# The first-scene tests run on the real scene builders.
target_link_libraries(${tname} PRIVATE rr_scenes)
