# libmcrypt's rijndael-256 runs beside ours for comparison; it is never linked into the game.
find_path(RR_MCRYPT_INCLUDE_DIR mcrypt.h REQUIRED)
find_library(RR_MCRYPT_LIBRARY mcrypt REQUIRED)
target_include_directories(bench_${bname} PRIVATE ${RR_MCRYPT_INCLUDE_DIR})
target_link_libraries(bench_${bname} PRIVATE ${RR_MCRYPT_LIBRARY})
