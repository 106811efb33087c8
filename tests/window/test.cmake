# The front end runs the game's real build list.
target_link_libraries(${tname} PRIVATE rr_scenes)
