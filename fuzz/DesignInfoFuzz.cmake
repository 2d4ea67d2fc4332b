# The fuzz target of design-information files, included by this folder's CMakeLists.txt: the
# in-memory cloud-design source reading any bytes as its design file, on the host with the
# module's classes registered by its own registration pass. Its sources build into a replay
# program with every compiler, which CTest runs over the committed seed corpus
# (corpus/design_info: the files of tests/fixtures/design-info and lines at the reader's edges),
# and with clang into the libFuzzer program fuzz_design_info with the module's sources built in.
# A build with another compiler gets fuzz_design_info_clang, which builds it in the clang
# configuration <build>/fuzz-clang.
add_executable(replay_design_info ReplayMain.cpp DesignInfoFuzzer.cpp ModuleFuzzSupport.cpp)
target_link_libraries(replay_design_info PRIVATE dezirozo_obj tyhv_unit_host)
add_test(NAME fuzz.design_info.replay COMMAND replay_design_info ${CMAKE_CURRENT_SOURCE_DIR}/corpus/design_info)
set_tests_properties(fuzz.design_info.replay PROPERTIES LABELS fuzz)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_design_info DesignInfoFuzzer.cpp ModuleFuzzSupport.cpp)
    target_link_libraries(fuzz_design_info PRIVATE dezirozo_obj_fuzz tyhv_unit_host)
    target_compile_options(fuzz_design_info PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_design_info PRIVATE -fsanitize=fuzzer,address,undefined)
    return()
endif()

find_program(TYHV_CLANG clang)
find_program(TYHV_CLANGXX clang++)
if(TYHV_CLANG AND TYHV_CLANGXX)
    add_custom_target(fuzz_design_info_clang
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/fuzz-clang
                -DCMAKE_C_COMPILER=${TYHV_CLANG} -DCMAKE_CXX_COMPILER=${TYHV_CLANGXX}
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYHV_SANITIZE=OFF
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/fuzz-clang --target fuzz_design_info
        USES_TERMINAL)
endif()
