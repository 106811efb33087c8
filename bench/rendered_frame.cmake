# The renderer draws in an offscreen context of its own.
target_link_libraries(bench_${bname} PRIVATE rr_render)
