# Fails the build when the engine library refers to a symbol of SQLite, libcurl or
# OpenSSL: the engine holds game state only, and the device lives in services/.
execute_process(COMMAND ${NM} --undefined-only ${LIB} OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]* U (sqlite3_|curl_|Curl_|EVP_|OPENSSL_|RAND_|PKCS5_|SSL_|CRYPTO_)[^\n]*" bad "${undefined}")
if(bad)
  list(JOIN bad "\n" lines)
  message(FATAL_ERROR "the engine library uses device libraries:\n${lines}")
endif()
