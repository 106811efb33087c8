#The reward wheel's scene tests run on the real "RewardWheel" scene too.
target_link_libraries(${tname} PRIVATE rr_scenes)
