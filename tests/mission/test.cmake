# The mission tests run on the real "GamePlay" scene.
target_link_libraries(${tname} PRIVATE rr_scenes)
