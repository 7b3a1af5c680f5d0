# Compiler launcher, linker and warnings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The shared precompiled headers (TarvonelTargets) are cached only when ccache is told
  # to overlook their definitions and time stamps.
  set(ccache_launcher ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# Warnings fail the build of the project's own code (every target of this tree; the
# system's headers are included with -isystem and stay quiet). A new compiler with new
# warnings can be let through with -DTARVONEL_WARNINGS_AS_ERRORS=OFF.
option(TARVONEL_WARNINGS_AS_ERRORS "Make the compiler's warnings errors" ON)
add_compile_options(-Wall -Wextra -Winvalid-pch)
if(TARVONEL_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
