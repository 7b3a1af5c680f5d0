# Runs one fuzz target for SECONDS seconds: first every input of REGRESSIONS and SEEDS,
# then new inputs. New corpus entries go to WORK (emptied first, so every run starts
# from the same corpus); an input that fails is saved in WORK/artifacts and should be
# added to REGRESSIONS once the fault is fixed.
foreach(variable FUZZER SEEDS REGRESSIONS WORK SECONDS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunFuzzer.cmake: ${variable} is not set")
  endif()
endforeach()
if(NOT EXISTS ${FUZZER})
  message(FATAL_ERROR "fuzz target not built: ${FUZZER}")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
set(options -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix=${WORK}/artifacts/)
if(DEFINED DICTIONARY AND EXISTS ${DICTIONARY})
  list(APPEND options -dict=${DICTIONARY})
endif()

# A smaller quarantine keeps the memory of a long run modest on small CI machines.
set(ENV{ASAN_OPTIONS} "abort_on_error=1:detect_leaks=1:quarantine_size_mb=64")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
execute_process(
  COMMAND ${FUZZER} ${options} ${WORK}/corpus ${REGRESSIONS} ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts ${WORK}/artifacts/*)
  message(FATAL_ERROR "${FUZZER} failed (${result}); failing inputs: ${artifacts}")
endif()
