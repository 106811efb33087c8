# A first start writes the game's own notes at the error level; the bot's error watch
# knows them.
target_link_libraries(bench_${bname} PRIVATE rr_bot)
