# The first-scene tests run on the real scene builders.
target_link_libraries(${tname} PRIVATE rr_scenes)
# The shops' models are checked against the shapes the renderer knows.
target_link_libraries(${tname} PRIVATE rr_render)
