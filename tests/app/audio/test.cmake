# The game's own scenes, heard through the recorder.
target_link_libraries(${tname} PRIVATE rr_scenes)
