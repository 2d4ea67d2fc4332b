# The fuzz target of the image decoder, included by this folder's CMakeLists.txt: any bytes,
# written as the engine's image file, through TyHvImageUtil::convertImageToBGRA on the host with
# the module's classes. Its sources build into a replay program with every compiler, which CTest
# runs over the committed seed corpus (corpus/image_decode, written by make_image_corpus from the
# test-side PNG writer), and with clang into the libFuzzer program fuzz_image_decode.
add_executable(replay_image_decode ReplayMain.cpp ImageDecodeFuzzer.cpp ModuleFuzzSupport.cpp)
target_link_libraries(replay_image_decode PRIVATE dezirozo_obj tyhv_unit_host)
add_test(NAME fuzz.image_decode.replay COMMAND replay_image_decode ${CMAKE_CURRENT_SOURCE_DIR}/corpus/image_decode)
set_tests_properties(fuzz.image_decode.replay PROPERTIES LABELS fuzz)

add_executable(make_image_corpus ImageCorpus.cpp)
target_link_libraries(make_image_corpus PRIVATE tyhv_test_support)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_image_decode ImageDecodeFuzzer.cpp ModuleFuzzSupport.cpp)
    target_link_libraries(fuzz_image_decode PRIVATE dezirozo_obj_fuzz tyhv_unit_host)
    target_compile_options(fuzz_image_decode PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_image_decode PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
