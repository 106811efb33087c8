#The reward wheel's scene tests run on the real "RewardWheel" scene too.
target_link_libraries(${tname} PRIVATE rr_scenes)
# The face as the screen draws it.
target_link_libraries(${tname} PRIVATE rr_render)
