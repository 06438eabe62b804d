# libFuzzer targets (clang): fuzz/<name>_fuzz.cpp, each linked with the core, the
# terminal layer and the scripted backend. The whole build is instrumented and sanitized.
file(GLOB fuzz_targets CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
foreach(source ${fuzz_targets})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source} tests/support/script_backend.cpp)
  target_include_directories(${name} PRIVATE tests/support)
  target_link_libraries(${name} PRIVATE scriblet_terminal)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
