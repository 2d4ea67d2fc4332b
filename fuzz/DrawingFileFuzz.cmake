# The drawing-file fuzz targets, one per form (binary format and group-code text form), included
# by this folder's CMakeLists.txt: the target's source builds into a replay program per form with
# every compiler, which CTest runs over the committed seed corpus on every build, and with clang
# into the libFuzzer programs fuzz_drawing_binary and fuzz_drawing_text. A build with another
# compiler gets fuzz_drawing_clang, which builds both in the clang configuration
# <build>/fuzz-clang. make_drawing_corpus wrote the seeds (make_drawing_corpus FOLDER).
foreach(form binary text)
    if(form STREQUAL "text")
        set(isText 1)
    else()
        set(isText 0)
    endif()
    add_executable(replay_drawing_${form} ReplayMain.cpp DrawingFileFuzzer.cpp HostFuzzHost.cpp)
    target_compile_definitions(replay_drawing_${form} PRIVATE TYHV_DRAWING_TEXT=${isText})
    target_link_libraries(replay_drawing_${form} PRIVATE TyDb)
    add_test(NAME fuzz.drawing_${form}.replay
             COMMAND replay_drawing_${form} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/drawing_${form})
    set_tests_properties(fuzz.drawing_${form}.replay PROPERTIES LABELS fuzz)
endforeach()

add_executable(make_drawing_corpus DrawingFileCorpus.cpp)
target_link_libraries(make_drawing_corpus PRIVATE TyDb)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The database library's sources are built in, so that the fuzzer sees coverage inside the
    # drawing readers and every host object's reader.
    get_target_property(dbSources TyDb SOURCES)
    list(TRANSFORM dbSources PREPEND ${PROJECT_SOURCE_DIR}/platform/db/)
    foreach(form binary text)
        if(form STREQUAL "text")
            set(isText 1)
        else()
            set(isText 0)
        endif()
        add_executable(fuzz_drawing_${form} DrawingFileFuzzer.cpp HostFuzzHost.cpp ${dbSources})
        target_compile_definitions(fuzz_drawing_${form} PRIVATE TYHV_DRAWING_TEXT=${isText})
        target_link_libraries(fuzz_drawing_${form} PRIVATE tyhost_db_headers TyPal TyGe TyRx)
        target_compile_options(fuzz_drawing_${form} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(fuzz_drawing_${form} PRIVATE -fsanitize=fuzzer,address,undefined)
    endforeach()
    return()
endif()

find_program(TYHV_CLANG clang)
find_program(TYHV_CLANGXX clang++)
if(TYHV_CLANG AND TYHV_CLANGXX)
    add_custom_target(fuzz_drawing_clang
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/fuzz-clang
                -DCMAKE_C_COMPILER=${TYHV_CLANG} -DCMAKE_CXX_COMPILER=${TYHV_CLANGXX}
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYHV_SANITIZE=OFF
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/fuzz-clang --target fuzz_drawing_binary fuzz_drawing_text
        USES_TERMINAL)
endif()
