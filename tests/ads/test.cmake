# The ad tests run on the scene builders too (the managers of the first scene, the panel
# placements of the mission).
target_link_libraries(${tname} PRIVATE rr_scenes)
