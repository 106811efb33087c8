# The bot plays the game from outside it; only this benchmark links it.
target_link_libraries(bench_${bname} PRIVATE rr_bot)
