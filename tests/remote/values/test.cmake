# The cross-promotion tests run on the real scene parts (and the opener of the mission).
target_link_libraries(${tname} PRIVATE rr_scenes)
