# The C libraries of a Windows build, cross-built from Debian's sources by scripts/build-windows.sh into
# GLAREWELL_WINDOWS_DEPS; defines the same targets pkg-config gives on Linux.
set(GLAREWELL_WINDOWS_DEPS "" CACHE PATH "Prefix of the cross-built libsodium, libesedb and libevtx")
foreach(entry "SODIUM;sodium" "ESEDB;esedb" "EVTX;evtx")
  list(GET entry 0 name)
  list(GET entry 1 lib)
  if(NOT EXISTS "${GLAREWELL_WINDOWS_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a not found under GLAREWELL_WINDOWS_DEPS (scripts/build-windows.sh builds it)")
  endif()
  if(NOT TARGET PkgConfig::${name})
    add_library(PkgConfig::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(PkgConfig::${name} PROPERTIES IMPORTED_LOCATION "${GLAREWELL_WINDOWS_DEPS}/lib/lib${lib}.a"
                                                        INTERFACE_INCLUDE_DIRECTORIES "${GLAREWELL_WINDOWS_DEPS}/include")
  endif()
endforeach()
set_property(TARGET PkgConfig::SODIUM APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC=1)
set_property(TARGET PkgConfig::SODIUM APPEND PROPERTY INTERFACE_LINK_LIBRARIES advapi32)
