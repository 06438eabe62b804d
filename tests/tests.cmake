# One GoogleTest executable per layer (tests/<layer>/*_test.cpp), over the scripted
# backend; shell tests in tests/terminal drive the real binaries under tmux.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(scriblet_test_support STATIC ${support_sources})
target_include_directories(scriblet_test_support PUBLIC tests/support)
target_link_libraries(scriblet_test_support PUBLIC scriblet_core GTest::gtest)
target_compile_definitions(scriblet_test_support PUBLIC
  SCRIBLET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  SCRIBLET_BUILD_DIR="${CMAKE_BINARY_DIR}"
  SCRIBLET_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
  SCRIBLET_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden"
  SCRIBLET_BIN="$<TARGET_FILE:scriblet>"
  SCRIBLET_GEN_BIN="$<TARGET_FILE:scriblet-gen>")

foreach(layer ui terminal files dbf settings format generator driver command_line)
  file(GLOB layer_tests CONFIGURE_DEPENDS tests/${layer}/*_test.cpp)
  if(layer_tests)
    add_executable(${layer}_tests ${layer_tests})
    target_link_libraries(${layer}_tests PRIVATE scriblet_test_support GTest::gtest_main)
    add_dependencies(${layer}_tests scriblet scriblet-gen)
    # A test that skips itself (Harbour or ../shared absent) is counted as not run.
    gtest_discover_tests(${layer}_tests DISCOVERY_TIMEOUT 30
      PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
endforeach()

# The terminal's own units: the key decoder and what lies beneath curses.
if(TARGET terminal_tests)
  target_link_libraries(terminal_tests PRIVATE scriblet_terminal)
endif()

# The header reader's, the generator's and the command line's tests read the shared data
# files' manifests; the command line's read its JSON too.
find_package(nlohmann_json 3 REQUIRED)
foreach(target dbf_tests generator_tests command_line_tests)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
  endif()
endforeach()

# Each of their waits ends as soon as its state comes, or after 30 s (lib.sh); the
# time limit here stops only a test that waits in vain again and again.
file(GLOB terminal_tests CONFIGURE_DEPENDS tests/terminal/*_test.sh)
foreach(script ${terminal_tests})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME terminal.${name} COMMAND bash ${script})
  set_tests_properties(terminal.${name} PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 600
    ENVIRONMENT "SCRIBLET=$<TARGET_FILE:scriblet>;SCRIBLET_GEN=$<TARGET_FILE:scriblet-gen>;SOURCE_DIR=${CMAKE_SOURCE_DIR};SHARED_DIR=${CMAKE_SOURCE_DIR}/../shared")
endforeach()

# The benchmarks once, at their smallest size: the tools still run; no figure is judged.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME bench.smoke
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/bench/run $<TARGET_FILE_DIR:scriblet> --smoke)
  set_tests_properties(bench.smoke PROPERTIES LABELS bench TIMEOUT 120)
endif()

# The release: the package built and unpacked, lintian's check of it, make install and
# uninstall, the pictures against their golden screens, the one version everywhere it
# shows, bash completion, and the README's caller example built with Harbour and run.
add_test(NAME release.package
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/release/package_test.sh ${CMAKE_BINARY_DIR})
# The sanitizers' build is no package a user gets: its programs lack the release's
# hardening, so lintian judges only the release build's.
if(NOT SCRIBLET_SANITIZE)
  add_test(NAME release.lintian
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/release/lintian_test.sh ${CMAKE_BINARY_DIR})
endif()
add_test(NAME release.version
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/release/version_test.sh)
add_test(NAME release.install
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/release/install_test.sh)
add_test(NAME release.completion
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/release/completion_test.sh)
add_test(NAME release.example
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/release/example_test.sh)
set_tests_properties(release.package release.version release.install
  release.completion release.example PROPERTIES
  SKIP_RETURN_CODE 77
  TIMEOUT 300
  ENVIRONMENT "SCRIBLET=$<TARGET_FILE:scriblet>;SCRIBLET_GEN=$<TARGET_FILE:scriblet-gen>;SOURCE_DIR=${CMAKE_SOURCE_DIR};VERSION=${PROJECT_VERSION};MAN_DIR=${CMAKE_BINARY_DIR}/man")
if(TEST release.lintian)
  set_tests_properties(release.lintian PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
if(Python3_Interpreter_FOUND)
  add_test(NAME release.pictures
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/render-screens --check)
endif()

# ARCHITECTURE.md names only files that are there and every folder of src/; every
# include goes down the layers it draws (the lint step runs the second check too).
if(Python3_Interpreter_FOUND)
  add_test(NAME architecture.names
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-architecture ${CMAKE_SOURCE_DIR})
  add_test(NAME architecture.layers
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers ${CMAKE_SOURCE_DIR})
  add_test(NAME architecture.layers_refused
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/architecture/layers_test.sh ${CMAKE_SOURCE_DIR}/scripts/check-layers)
endif()
