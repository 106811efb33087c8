# The files one platform builds and the other does not: the browser's own (web_*.cpp in
# the window, the page's fetch, the cipher over Nettle) natively; in the browser the native
# device files (libcurl, OpenSSL, EGL pictures, the window's threads and its own event loop).
if(EMSCRIPTEN)
  set(RR_OTHER_PLATFORM_SOURCES
      "/src/(state/cipher/crypto_openssl|services/device/(web_requests|curl_library)|render/(headless_context|pictures)|window/(web_main|front_end|game_thread|game_window|console_lines|headless_capture|window_capture))\\.cpp$")
else()
  set(RR_OTHER_PLATFORM_SOURCES "/src/(window/web_[a-z_]*|services/device/web_request_fetch|state/cipher/crypto_nettle)\\.cpp$")
endif()

# rr_module(<folder> [DEPS folders...] [PUBLIC_LIBS libs...] [PRIVATE_LIBS libs...])
# Builds src/<folder>/**/*.cpp into the library rr_<folder>. A folder without
# sources yet becomes an interface library, so later folders can already name it.
function(rr_module name)
  cmake_parse_arguments(M "" "" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "${RR_OTHER_PLATFORM_SOURCES}")
  set(deps)
  foreach(d IN LISTS M_DEPS)
    list(APPEND deps rr_${d})
  endforeach()
  if(srcs)
    add_library(rr_${name} STATIC ${srcs})
    target_include_directories(rr_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(rr_${name} PUBLIC ${deps} ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
  else()
    add_library(rr_${name} INTERFACE)
    target_include_directories(rr_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(rr_${name} INTERFACE ${deps} ${M_PUBLIC_LIBS})
  endif()
endfunction()

# rr_test_dirs(): one GoogleTest program per folder under tests/ that holds
# .cpp files (tests/services/device -> test_services_device), discovered by CTest. Programs
# that play scenes (the game's subsystems and the host over its test scenes) carry the
# label "scene", the others "unit".
function(rr_test_dirs)
  file(GLOB_RECURSE test_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)
  set(dirs)
  foreach(f IN LISTS test_srcs)
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${d})
    if(rel MATCHES "^(e2e|fuzz|support)")
      continue()
    endif()
    string(REPLACE "/" "_" tname "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${tname} ${srcs})
    target_include_directories(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # tests/<folder>/... links the library of that folder (and what it builds on).
    string(REGEX REPLACE "/.*" "" module ${rel})
    target_link_libraries(${tname} PRIVATE rr_${module} rr_testing GTest::gtest_main GTest::gmock)
    # An optional test.cmake beside the sources adds what only that program needs.
    if(EXISTS ${d}/test.cmake)
      include(${d}/test.cmake)
    endif()
    if(rel MATCHES "^(mission|menus|wheel|scenes|ads|app/runner)(/|$)")
      set(label scene)
    else()
      set(label unit)
    endif()
    gtest_discover_tests(${tname} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "RR_ASSETS=${PROJECT_SOURCE_DIR}/assets"
                                    LABELS ${label})
  endforeach()
endfunction()
