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

# A smaller quarantine keeps the memory of a long run modest on small CI machines, and
# full within the first half of a run even on a busy machine, so that the check of flat
# memory below sees the targets' growth and not the quarantine filling up.
# Short allocation stacks: AddressSanitizer keeps every distinct allocation stack for
# the life of the process, and new inputs keep reaching new ones, so with full stacks
# its memory grows without end (the targets themselves keep nothing between inputs).
# A saved failing input run again by hand gives the full stacks.
set(ENV{ASAN_OPTIONS} "abort_on_error=1:detect_leaks=1:quarantine_size_mb=16:malloc_context_size=2")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
execute_process(
  COMMAND ${FUZZER} ${options} ${WORK}/corpus ${REGRESSIONS} ${SEEDS}
  RESULT_VARIABLE result
  ERROR_VARIABLE log)
message("${log}")
if(NOT result EQUAL 0)
  file(GLOB artifacts ${WORK}/artifacts/*)
  message(FATAL_ERROR "${FUZZER} failed (${result}); failing inputs: ${artifacts}")
endif()

# Memory must stay flat once the run has settled: the resident size at the end against
# the one halfway through the inputs (the first half fills the quarantine and corpus).
string(REGEX MATCHALL "#[0-9]+[^\n]*rss: [0-9]+Mb" status_lines "${log}")
if(status_lines)
  list(GET status_lines -1 last)
  string(REGEX REPLACE "^#([0-9]+).*rss: ([0-9]+)Mb$" "\\1;\\2" last "${last}")
  list(GET last 0 total_runs)
  list(GET last 1 final_rss)
  math(EXPR half "${total_runs} / 2")
  set(half_rss ${final_rss})
  foreach(line ${status_lines})
    string(REGEX REPLACE "^#([0-9]+).*rss: ([0-9]+)Mb$" "\\1;\\2" pair "${line}")
    list(GET pair 0 runs)
    if(runs GREATER half)
      break()
    endif()
    list(GET pair 1 half_rss)
  endforeach()
  math(EXPR growth "${final_rss} - ${half_rss}")
  message("rss: ${half_rss} MB after ${half} runs, ${final_rss} MB after ${total_runs}")
  if(growth GREATER 32)
    message(FATAL_ERROR "${FUZZER}: memory grew by ${growth} MB over the second half of the run")
  endif()
endif()
