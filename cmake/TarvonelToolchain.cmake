# Compiler launcher, linker and warnings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The shared precompiled headers (TarvonelTargets) are cached only when ccache is told
  # to overlook their definitions and time stamps.
  # Every object includes a precompiled header of a few hundred megabytes, which ccache
  # would hash again for each one: its inode cache keeps the hash of a file it has seen.
  set(ccache_launcher ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      CCACHE_INODECACHE=true
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# Every function and datum in a section of its own, and the linker drops the sections
# nothing calls: a program takes from a library's object (a unity batch of several
# sources) only what it uses. The test programs, several hundred of them, each link the
# application's libraries statically; without this a build tree outgrew the free disk
# of a small machine.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

# Warnings fail the build of the project's own code (every target of this tree; the
# system's headers are included with -isystem and stay quiet). A new compiler with new
# warnings can be let through with -DTARVONEL_WARNINGS_AS_ERRORS=OFF.
option(TARVONEL_WARNINGS_AS_ERRORS "Make the compiler's warnings errors" ON)
add_compile_options(-Wall -Wextra -Winvalid-pch)
if(TARVONEL_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# Debug information of the optimised builds. "lines" (-g1) keeps what a backtrace, a
# profiler or a crash report reads (functions, files and lines) at a fraction of full
# debug information's compile and link time and size; "full" is for stepping through
# optimised code in a debugger. A sanitizer build gets full by default: its reports name
# the variables' frames too.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(default_debug_info full)
else()
  set(default_debug_info lines)
endif()
set(TARVONEL_DEBUG_INFO ${default_debug_info} CACHE STRING
    "Debug information of the RelWithDebInfo build: lines or full")
set_property(CACHE TARVONEL_DEBUG_INFO PROPERTY STRINGS lines full)
if(TARVONEL_DEBUG_INFO STREQUAL "lines")
  foreach(language C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${language}_FLAGS_RELWITHDEBINFO
           "${CMAKE_${language}_FLAGS_RELWITHDEBINFO}")
  endforeach()
elseif(NOT TARVONEL_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "TARVONEL_DEBUG_INFO is ${TARVONEL_DEBUG_INFO}: lines or full")
endif()
