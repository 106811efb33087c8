# The browser build: the same libraries as the native one, compiled by Debian's
# emscripten against the libraries scripts/web-deps.sh builds from Debian's sources.
# It provides the targets the native build finds on the system, under the same names,
# so the folders' libraries are declared once (CMakeLists.txt), and the page itself.

set(RR_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps.sh put the libraries built for the web")
set(RR_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page goes")
if(NOT EXISTS "${RR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no libraries for the web in ${RR_WEB_DEPS}: run scripts/web-deps.sh")
endif()

# C++ exceptions are part of the game's error handling (a failing component is logged and
# the frame goes on), so they stay on, as WebAssembly exceptions.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fwasm-exceptions>)
add_link_options(-fwasm-exceptions)
# Clang's words on what g++ takes silently, and on emscripten's older coroutine header.
add_compile_options(-Wno-missing-field-initializers $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
include_directories(SYSTEM "${RR_WEB_DEPS}/include")

function(rr_web_library target)
  cmake_parse_arguments(L "" "" "LIBS;DEFS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l IN LISTS L_LIBS)
    list(APPEND libs "${RR_WEB_DEPS}/lib/${l}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_COMPILE_DEFINITIONS "${L_DEFS}")
endfunction()

find_package(Threads REQUIRED)
rr_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
# The cipher's crypto: Nettle's PBKDF2-HMAC-SHA1 where the native build links OpenSSL's
# libcrypto (src/state/cipher/crypto_nettle.cpp).
rr_web_library(OpenSSL::Crypto LIBS libnettle.a)
rr_web_library(box2d::box2d LIBS libbox2d.a)
rr_web_library(PkgConfig::SDL2 LIBS libSDL2.a)
# Header-only here: the system's headers, linked into the deps' include folder.
rr_web_library(PkgConfig::STB LIBS libstb.a)
rr_web_library(fmt::fmt LIBS libfmt.a)
foreach(t nlohmann_json::nlohmann_json glm::glm utf8cpp CLI11::CLI11)
  rr_web_library(${t})
endforeach()
set_property(TARGET utf8cpp PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${RR_WEB_DEPS}/include/utf8cpp")
set_property(TARGET PkgConfig::STB PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${RR_WEB_DEPS}/include/stb")
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${RR_WEB_DEPS}/include/SDL2")
# The browser's own parts stand where the native build has libcurl (the page's fetch),
# libedit (the page's console panel) and GLVND (WebGL 2).
foreach(t CURL::libcurl PkgConfig::LIBEDIT OpenGL::OpenGL OpenGL::EGL)
  rr_web_library(${t})
endforeach()

# The fonts, packaged into the page at the paths the renderer names.
set(RR_UI_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(RR_BOLD_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(RR_ICON_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
foreach(f RR_UI_FONT RR_BOLD_FONT RR_ICON_FONT)
  if(NOT EXISTS "${${f}}")
    message(FATAL_ERROR "${${f}} is missing: scripts/install-deps.sh installs the fonts")
  endif()
endforeach()

set(RR_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(RR_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The page: the game's program for the browser, its shell and its packaged assets.
function(rr_web_page)
  add_executable(robot-rescue-web src/window/web_main.cpp)
  target_link_libraries(robot-rescue-web PRIVATE rr_window)
  set_target_properties(robot-rescue-web PROPERTIES OUTPUT_NAME robot-rescue SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY "${RR_WEB_OUT}")
  target_compile_definitions(robot-rescue-web PRIVATE RR_VERSION="${PROJECT_VERSION}")
  set(shell "${PROJECT_SOURCE_DIR}/web/shell.html")
  set(glue "${PROJECT_SOURCE_DIR}/web/page.js")
  target_link_options(robot-rescue-web PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sFETCH=1
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sMINIFY_HTML=0
    "-sEXPORTED_FUNCTIONS=['_main','_rr_web_console_line']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap','UTF8ToString']"
    # What SDL2's sound reaches for in the runtime.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/runtime-functions.json"
    "SHELL:--shell-file ${shell}" "SHELL:--pre-js ${glue}"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${RR_UI_FONT}@${RR_UI_FONT}"
    "SHELL:--preload-file ${RR_BOLD_FONT}@${RR_BOLD_FONT}"
    "SHELL:--preload-file ${RR_ICON_FONT}@${RR_ICON_FONT}")
  set_property(TARGET robot-rescue-web APPEND PROPERTY LINK_DEPENDS "${shell}" "${glue}")
endfunction()

# The mission frame's benchmark in WebAssembly, run under node (make web-bench).
function(rr_web_bench)
  add_executable(web-mission-frame EXCLUDE_FROM_ALL bench/web/mission_frame.cpp)
  target_link_libraries(web-mission-frame PRIVATE rr_scenes)
  target_compile_definitions(web-mission-frame PRIVATE RR_SOURCE_DIR="")
  set_target_properties(web-mission-frame PROPERTIES SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bench")
  target_link_options(web-mission-frame PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sFETCH=1
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
endfunction()
