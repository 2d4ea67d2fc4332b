# The fuzz target of view-label patterns, included by this folder's CMakeLists.txt: a pattern of
# a drawing's section view style made into a label's field text, on the host with the module's
# classes registered by its own registration pass and the stand-in field-evaluation module
# loaded. Its sources build into a replay program with every compiler, which CTest runs over the
# committed seeds (corpus/label_pattern: every placeholder, nested and unterminated codes, other
# kinds of code), and with clang into the libFuzzer program fuzz_label_pattern.
add_executable(replay_label_pattern ReplayMain.cpp LabelPatternFuzzer.cpp ModuleFuzzSupport.cpp)
target_link_libraries(replay_label_pattern PRIVATE dezirozo_obj tyhv_unit_host)
target_compile_definitions(replay_label_pattern PRIVATE TYHV_FUZZ_SIBLINGS_DIR="${CMAKE_BINARY_DIR}/siblings")
add_dependencies(replay_label_pattern tyhv_fdeval_standin)
add_test(NAME fuzz.label_pattern.replay
         COMMAND replay_label_pattern ${CMAKE_CURRENT_SOURCE_DIR}/corpus/label_pattern)
set_tests_properties(fuzz.label_pattern.replay PROPERTIES LABELS fuzz)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_label_pattern LabelPatternFuzzer.cpp ModuleFuzzSupport.cpp)
    target_link_libraries(fuzz_label_pattern PRIVATE dezirozo_obj tyhv_unit_host)
    target_compile_definitions(fuzz_label_pattern PRIVATE TYHV_FUZZ_SIBLINGS_DIR="${CMAKE_BINARY_DIR}/siblings")
    add_dependencies(fuzz_label_pattern tyhv_fdeval_standin)
    target_compile_options(fuzz_label_pattern PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_label_pattern PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
