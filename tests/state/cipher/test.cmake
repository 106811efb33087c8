# The cipher's unit tests compare against libmcrypt (test-only; never linked into the game).
find_path(RR_MCRYPT_INCLUDE_DIR mcrypt.h REQUIRED)
find_library(RR_MCRYPT_LIBRARY mcrypt REQUIRED)
target_include_directories(${tname} PRIVATE ${RR_MCRYPT_INCLUDE_DIR})
target_link_libraries(${tname} PRIVATE ${RR_MCRYPT_LIBRARY})
