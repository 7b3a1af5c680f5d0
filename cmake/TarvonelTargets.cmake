# One helper per kind of target.

# tarvonel_add_library(<area> [LINK libs...])
# A static library named tarvonel_<area> from every source under src/<area>.
function(tarvonel_add_library area)
  cmake_parse_arguments(ARG "" "" "LINK;PRIVATE_LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target tarvonel_${area})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# tarvonel_add_gtest(<area> LINK libs... [LABEL label] [TIMEOUT seconds]
#                    [TIME_ZONE_SUITES gtest-filter])
# One GoogleTest executable per area from every tst_*.cpp under tests/<area>,
# each test registered with CTest under the given label.
# The tests that TIME_ZONE_SUITES selects ("DateManager*:Calendar*") are registered
# once more for each of UTC, Europe/Paris and Asia/Kolkata (TZ set before the process
# starts), with the suffixes .TZ_UTC, .TZ_Paris and .TZ_Kolkata.
function(tarvonel_add_gtest area)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;TIME_ZONE_SUITES" "LINK" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL core)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target tst_${area})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} tarvonel_testsupport GTest::gtest GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_TIME_ZONE_SUITES)
    foreach(zone UTC:UTC Paris:Europe/Paris Kolkata:Asia/Kolkata)
      string(REPLACE ":" ";" zone "${zone}")
      list(GET zone 0 suffix)
      list(GET zone 1 tz)
      gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${ARG_TIME_ZONE_SUITES}"
        TEST_SUFFIX ".TZ_${suffix}"
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "TZ=set:${tz}")
    endforeach()
  endif()
endfunction()

# tarvonel_add_qtest(<area> LINK libs... [TIMEOUT seconds])
# One QtTest executable per tst_*.cpp under tests/<area> (widget tests), run headless
# with the "ui" label. Screens grabbed by the tests land in <build>/screens.
function(tarvonel_add_qtest area)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LINK" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(source ${test_sources})
    get_filename_component(unit ${source} NAME_WE)
    set(target ${area}_${unit})
    add_executable(${target} ${source})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${ARG_LINK} tarvonel_uitestsupport Qt6::Test Qt6::Widgets)
    add_test(NAME ${area}.${unit} COMMAND ${target})
    set_tests_properties(${area}.${unit} PROPERTIES LABELS ui TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVONEL_SCREENS_DIR=${CMAKE_BINARY_DIR}/screens")
  endforeach()
endfunction()
