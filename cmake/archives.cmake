# Every start maps each shared library the program needs and relocates it before main
# runs: for a headless run that is most of what the start costs. The device libraries
# whose archives Debian ships (SQLite, OpenSSL's libcrypto, libjpeg-turbo, stb) are linked
# in from those instead. rr_private_archives() keeps their symbols out of a program's
# exports, so a library loaded later with its own copy (libcurl brings libcrypto.so) keeps
# to its own. OFF, or without an archive, the shared library is used as before.
option(RR_LINK_ARCHIVES "Link SQLite, libcrypto, libjpeg and stb from their archives" ON)

set(RR_LINKED_ARCHIVES)

# rr_link_archive(<imported target> <archive file name> [libraries the archive needs...])
function(rr_link_archive target archive)
  if(NOT RR_LINK_ARCHIVES OR NOT TARGET ${target})
    return()
  endif()
  string(MAKE_C_IDENTIFIER "RR_ARCHIVE_${archive}" var)
  find_library(${var} NAMES ${archive})
  if(NOT ${var})
    message(STATUS "${archive} not found: ${target} is linked as a shared library")
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    # pkg-config's targets name the library file among their link items.
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${${var}} ${ARGN})
  else()
    # The find modules may have set a location per configuration too.
    foreach(config IN ITEMS "" _RELEASE _DEBUG _RELWITHDEBINFO _MINSIZEREL)
      set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION${config} ${${var}})
    endforeach()
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
  endif()
  set(RR_LINKED_ARCHIVES ${RR_LINKED_ARCHIVES} ${archive} PARENT_SCOPE)
endfunction()

rr_link_archive(SQLite::SQLite3 libsqlite3.a m ${CMAKE_DL_LIBS} Threads::Threads)
rr_link_archive(OpenSSL::Crypto libcrypto.a ${CMAKE_DL_LIBS} Threads::Threads)
rr_link_archive(JPEG::JPEG libjpeg.a)
rr_link_archive(PkgConfig::STB libstb.a m)

# rr_start_up_link(<program>): how robot-rescue (and the start-up benchmark's floor, which
# must be linked the same way) is linked. The archives' symbols stay out of its exports.
# It stays position-independent: linked with -no-pie it starts about 0.5 ms sooner (its
# vtables and type names need no relocation), but it would lose address randomisation.
function(rr_start_up_link target)
  if(RR_LINKED_ARCHIVES)
    list(JOIN RR_LINKED_ARCHIVES ":" names)
    target_link_options(${target} PRIVATE "LINKER:--exclude-libs,${names}")
  endif()
endfunction()
