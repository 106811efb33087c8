# The screens' look is checked on the frames the renderer draws from.
target_link_libraries(${tname} PRIVATE rr_render)
