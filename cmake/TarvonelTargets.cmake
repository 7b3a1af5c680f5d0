# One helper per kind of target.

# Test code is compiled for debugging (-Og) rather than speed: code generation is most
# of a test file's compile time, and -Og halves it. The libraries under test keep the
# build type's flags.
# At -Og GCC 12 takes msgpack-cxx's zone (malloc'd, freed by its own operator delete)
# for a mismatched new/delete, inside the system header: that warning is off for tests.
set(TARVONEL_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og> -Wno-mismatched-new-delete)
# The test programs are linked without debug information (tests/CMakeLists.txt) but for
# a sanitizer build's: elsewhere their code is compiled without it, not made and thrown
# away. Their symbols stay, so a backtrace still names the functions.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND TARVONEL_TEST_COMPILE_OPTIONS -g0)
endif()

# Code built with a sanitizer runs several times slower, a web engine under it slower still:
# there every test gets this many times its time, and each QtTest function as much.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(TARVONEL_TEST_TIME_FACTOR 4)
else()
  set(TARVONEL_TEST_TIME_FACTOR 1)
endif()

# tarvonel_scale_folder_test_times()
# Multiplies the time-out of every test of the current folder, and the QtTest function
# time-out in its environment, by TARVONEL_TEST_TIME_FACTOR, and tells the test the factor
# (the environment's TARVONEL_TEST_TIME_FACTOR: the walks' limit for a frozen window).
# Called at the folder's end (tarvonel_add_qtest defers it there), once its own lines
# have set their tests' times.
function(tarvonel_scale_folder_test_times)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} TIMEOUT timeout)
    if(timeout)
      math(EXPR timeout "${timeout} * ${TARVONEL_TEST_TIME_FACTOR}")
      set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
    endif()
    get_test_property(${test} ENVIRONMENT environment)
    if(NOT environment)
      set(environment)
    endif()
    list(APPEND environment "TARVONEL_TEST_TIME_FACTOR=${TARVONEL_TEST_TIME_FACTOR}")
    if(environment)
      set(scaled)
      foreach(entry ${environment})
        if(entry MATCHES "^QTEST_FUNCTION_TIMEOUT=([0-9]+)$")
          math(EXPR milliseconds "${CMAKE_MATCH_1} * ${TARVONEL_TEST_TIME_FACTOR}")
          set(entry "QTEST_FUNCTION_TIMEOUT=${milliseconds}")
        endif()
        list(APPEND scaled "${entry}")
      endforeach()
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${scaled}")
    endif()
  endforeach()
endfunction()

# tarvonel_test_flags(<target>)
# Gives a target of test code (a test executable or a test support library) the flags
# of test code.
function(tarvonel_test_flags target)
  target_compile_options(${target} PRIVATE ${TARVONEL_TEST_COMPILE_OPTIONS})
endfunction()

# Precompiled headers, shared. Each set is compiled once, by a small target of its own
# (tarvonel_pch_<kind>), and every target of that kind reuses it (REUSE_FROM): a library
# or test made by these helpers gets it with no line of its own. The sets hold the
# standard and Qt headers most of the tree includes; a project header never goes in
# one (a change to it would rebuild everything). Kinds:
#   core    - the Qt Core and standard headers: the libraries below ui/, the service.
#   widgets - core's, and Qt Gui/Widgets: the ui/ libraries.
#   gtest   - core's, and GoogleTest, with the flags of test code: the GoogleTest
#             executables and their support library.
#   uitest  - widgets', with the flags of test code: the widget tests and their support.
# The flags and the Qt module definitions of a target must agree with its set's (GCC
# rejects a precompiled header made otherwise; -Winvalid-pch, an error here, says so):
# the Qt test library's per-folder definitions are why <QTest> is in no set.
set(TARVONEL_PCH_CORE
  <algorithm> <atomic> <chrono> <cmath> <functional> <limits> <map> <memory> <mutex> <optional>
  <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QMap> <QObject> <QPointer>
  <QRegularExpression> <QSet> <QString> <QStringList> <QThread> <QTimer> <QUrl> <QVariant>)
set(TARVONEL_PCH_WIDGETS ${TARVONEL_PCH_CORE}
  <QColor> <QEvent> <QFont> <QImage> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPainterPath>
  <QRectF> <QWidget>)
set(TARVONEL_PCH_GTEST ${TARVONEL_PCH_CORE} <QTemporaryDir> <gtest/gtest.h>)
set(TARVONEL_PCH_UITEST ${TARVONEL_PCH_WIDGETS} <QTemporaryDir>)

# tarvonel_use_pch(<target> <kind>)
# Makes <target> reuse the precompiled headers of <kind> (core, widgets, gtest, uitest).
function(tarvonel_use_pch target kind)
  set(pch tarvonel_pch_${kind})
  if(NOT TARGET ${pch})
    string(TOUPPER ${kind} upper)
    if(NOT DEFINED TARVONEL_PCH_${upper})
      message(FATAL_ERROR "no precompiled header set named ${kind}")
    endif()
    set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Only here so that the precompiled headers of ${kind} have a target.\n")
    endif()
    add_library(${pch} OBJECT ${source})
    if(kind STREQUAL "widgets")
      target_link_libraries(${pch} PRIVATE Qt6::Widgets)
    elseif(kind STREQUAL "uitest")
      target_link_libraries(${pch} PRIVATE Qt6::Widgets)
      tarvonel_test_flags(${pch})
    elseif(kind STREQUAL "gtest")
      target_link_libraries(${pch} PRIVATE Qt6::Core GTest::gtest)
      tarvonel_test_flags(${pch})
    else()
      target_link_libraries(${pch} PRIVATE Qt6::Core)
    endif()
    target_precompile_headers(${pch} PRIVATE ${TARVONEL_PCH_${upper}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# Unity builds: the libraries' sources are compiled a batch at a time, one compiler run
# per batch. Each run loads a precompiled header of well over a hundred megabytes and
# instantiates the same templates again, which was most of a small file's compile time.
# A file that cannot share a batch (a file-local name another file of the library has
# too) is set apart with the source property SKIP_UNITY_BUILD_INCLUSION.
option(TARVONEL_UNITY_BUILD "Compile the libraries' sources in batches" ON)
set(TARVONEL_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")

# tarvonel_unity(<target>)
# Makes <target> a unity build, unless TARVONEL_UNITY_BUILD is off.
function(tarvonel_unity target)
  if(TARVONEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${TARVONEL_UNITY_BATCH_SIZE})
    # A batch includes its sources, so GCC takes a source's private class, whose members
    # use its unnamed namespace, for a header's.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# tarvonel_add_library(<area> [LINK libs...] [PRIVATE_LINK libs...] [PCH kind]
#                      [EXCLUDE_DIRS folders...])
# A static library named tarvonel_<area> from every source under src/<area> (but for the
# sub-folders EXCLUDE_DIRS names, which make targets of their own), with the "widgets"
# precompiled headers for the ui_ areas and the "core" ones for the others.
function(tarvonel_add_library area)
  cmake_parse_arguments(ARG "" "PCH" "LINK;PRIVATE_LINK;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(folder ${ARG_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  # The first window's sources are the start library's (src/CMakeLists.txt).
  if(TARVONEL_START_SOURCES)
    list(REMOVE_ITEM sources ${TARVONEL_START_SOURCES})
  endif()
  set(target tarvonel_${area})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  tarvonel_unity(${target})
  if(NOT ARG_PCH)
    if(area MATCHES "^ui_")
      set(ARG_PCH widgets)
    else()
      set(ARG_PCH core)
    endif()
  endif()
  tarvonel_use_pch(${target} ${ARG_PCH})
endfunction()

# tarvonel_add_web_library(<name> SOURCES files... LINK libs... [PRIVATE_LINK libs...])
# The code of web views, which links the web engine: an object library
# <name>_objects, whose objects the web views' module takes without the libraries they
# call (the program that loads the module has those), and a static library <name> of
# the same objects with its libraries, for the tests that link the web views in.
function(tarvonel_add_web_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;PRIVATE_LINK" ${ARGN})
  add_library(${name}_objects OBJECT ${ARG_SOURCES})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name}_objects PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  set_target_properties(${name}_objects PROPERTIES AUTOMOC ON)
  tarvonel_unity(${name}_objects)
  tarvonel_use_pch(${name}_objects widgets)
  add_library(${name} STATIC $<TARGET_OBJECTS:${name}_objects>)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
endfunction()

# tarvonel_add_gtest(<area> LINK libs... [LABEL label] [TIMEOUT seconds]
#                    [TIME_ZONE_SUITES gtest-filter] [EXCLUDE_DIRS folders...])
# One GoogleTest executable per area from every tst_*.cpp under tests/<area> (but for
# the sub-folders EXCLUDE_DIRS names, which hold tests of another kind),
# each test registered with CTest under the given label.
# The tests that TIME_ZONE_SUITES selects ("DateManager*:Calendar*") are registered
# once more for each of UTC, Europe/Paris and Asia/Kolkata (TZ set before the process
# starts), with the suffixes .TZ_UTC, .TZ_Paris and .TZ_Kolkata.
function(tarvonel_add_gtest area)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;TIME_ZONE_SUITES" "LINK;EXCLUDE_DIRS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL core)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${TARVONEL_TEST_TIME_FACTOR}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  set(target tst_${area})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} tarvonel_testsupport GTest::gtest GTest::gmock)
  tarvonel_test_flags(${target})
  tarvonel_use_pch(${target} gtest)
  include(GoogleTest)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVONEL_FAIL_ON_MAIN_THREAD_WAIT=1")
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
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVONEL_FAIL_ON_MAIN_THREAD_WAIT=1"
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
  get_property(scaled DIRECTORY PROPERTY TARVONEL_TEST_TIMES_SCALED)
  if(NOT scaled AND NOT TARVONEL_TEST_TIME_FACTOR EQUAL 1)
    set_property(DIRECTORY PROPERTY TARVONEL_TEST_TIMES_SCALED ON)
    cmake_language(DEFER CALL tarvonel_scale_folder_test_times)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(source ${test_sources})
    get_filename_component(unit ${source} NAME_WE)
    set(target ${area}_${unit})
    add_executable(${target} ${source})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    # The test includes its own moc output, which leaves the target's moc file empty:
    # loading the precompiled headers would be all of that file's compile time.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    # Every widget test checks from its start that the GUI thread runs no statement.
    target_link_libraries(${target} PRIVATE ${ARG_LINK} tarvonel_uitestsupport tarvonel_guithreadstatementschecked
                                            Qt6::Test Qt6::Widgets)
    tarvonel_test_flags(${target})
    tarvonel_use_pch(${target} uitest)
    add_test(NAME ${area}.${unit} COMMAND ${target})
    # QtTest stops a test function after five minutes by its own watchdog; a slow, busy
    # machine gets the test's whole time-out instead.
    math(EXPR function_timeout_ms "${ARG_TIMEOUT} * 1000")
    set_tests_properties(${area}.${unit} PROPERTIES LABELS ui TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVONEL_FAIL_ON_MAIN_THREAD_WAIT=1;TARVONEL_SCREENS_DIR=${CMAKE_BINARY_DIR}/screens;QTEST_FUNCTION_TIMEOUT=${function_timeout_ms}")
  endforeach()
endfunction()

# tarvonel_gui_thread_statements_unchecked(<ctest name> <call site>)
# A widget test whose screen still runs a statement on the GUI thread, at the call site
# named: it runs without the check (on in every other widget test) until that call
# moves to a queue with a continuation.
function(tarvonel_gui_thread_statements_unchecked test site)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "TARVONEL_GUI_THREAD_STATEMENTS_UNCHECKED=${site}")
endfunction()

# tarvonel_web_engine_tests(<ctest name>...)
# Tests whose process, or the application it starts, runs pages in a real web engine:
# without the engine's sandbox (CI runs as root) and, under AddressSanitizer, without the
# size check of delete and with the engine's leak suppressions. The engine's own teardown
# (~WebContentsAdapter, inside libQt6WebEngineCore) deletes with a size other than it
# allocated, and the runtime cannot suppress that kind of report by function; the
# engine keeps its profile and page objects to the end, which
# tests/support/sanitizers/lsan-web-engine.supp suppresses for these tests only (its
# rules and lsan.supp's, joined in the build folder: the runtime reads one file). Its
# rules name libraries whose frames have no names, so these tests keep only the
# allocating frame of each stack (run one by hand with a larger malloc_context_size to
# read a report's whole allocation stack).
set(TARVONEL_WEB_ENGINE_LSAN_SUPPRESSIONS ${CMAKE_BINARY_DIR}/sanitizers/lsan-web-engine.supp)
function(tarvonel_web_engine_tests)
  foreach(test ${ARGN})
    # Without the sandbox the zygote protects nothing; starting it only holds the first page.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-zygote")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0:malloc_context_size=2"
      "LSAN_OPTIONS=string_append::suppressions=${TARVONEL_WEB_ENGINE_LSAN_SUPPRESSIONS}")
  endforeach()
endfunction()
