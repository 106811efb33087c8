# The first scene's error lines are judged as the bot judges them.
target_link_libraries(bench_${bname} PRIVATE rr_bot)
