# The fuzz targets of the module's filing, included by this folder's CMakeLists.txt: drawing
# files in each form (binary format and group-code text form) and one object's record, on the
# host with the module's classes registered by its own registration pass. Their sources build
# into replay programs with every compiler, which CTest runs over the committed seed corpus on
# every build, and with clang into the libFuzzer programs fuzz_module_drawing_binary,
# fuzz_module_drawing_text and fuzz_module_object, which build the module's sources in with the
# fuzzer's coverage. A build with another compiler gets fuzz_module_clang, which builds the three
# in the clang configuration <build>/fuzz-clang. make_module_corpus wrote the seeds
# (make_module_corpus FOLDER COMPOUND_FILE, the compound file being the stored document's:
# corpus/compound_file/regular.brq), the drawings' views made through the creation interface
# on the plate's sheet.
set(TYHV_MODULE_FUZZ_TARGETS drawing_binary drawing_text object)

function(tyhv_module_fuzz_sources target kind)
    target_sources(${target} PRIVATE ModuleFuzzSupport.cpp)
    if(kind STREQUAL "object")
        target_sources(${target} PRIVATE ModuleObjectFuzzer.cpp)
        return()
    endif()
    target_sources(${target} PRIVATE DrawingFileFuzzer.cpp)
    if(kind STREQUAL "drawing_text")
        target_compile_definitions(${target} PRIVATE TYHV_DRAWING_TEXT=1)
    else()
        target_compile_definitions(${target} PRIVATE TYHV_DRAWING_TEXT=0)
    endif()
endfunction()

foreach(kind ${TYHV_MODULE_FUZZ_TARGETS})
    add_executable(replay_module_${kind} ReplayMain.cpp)
    tyhv_module_fuzz_sources(replay_module_${kind} ${kind})
    target_link_libraries(replay_module_${kind} PRIVATE dezirozo_obj tyhv_unit_host)
    add_test(NAME fuzz.module_${kind}.replay
             COMMAND replay_module_${kind} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/module_${kind})
    set_tests_properties(fuzz.module_${kind}.replay PROPERTIES LABELS fuzz)
endforeach()

add_executable(make_module_corpus ModuleDrawingCorpus.cpp ModuleFuzzSupport.cpp)
target_link_libraries(make_module_corpus PRIVATE dezirozo_obj tyhv_unit_host tyhv_plate_sheet)
# The committed seed drawings still open: a change of a filed record that leaves them behind
# fails here, and the seeds are written again by make_module_corpus.
add_test(NAME fuzz.module_corpus.opens COMMAND make_module_corpus --check ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
set_tests_properties(fuzz.module_corpus.opens PROPERTIES LABELS fuzz)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The module's sources once more, with the fuzzer's coverage, in place of its object
    # library; the host's libraries are linked as they are.
    get_target_property(moduleSources dezirozo_obj SOURCES)
    list(TRANSFORM moduleSources PREPEND ${PROJECT_SOURCE_DIR}/module/ REGEX "^[^/]")
    add_library(dezirozo_obj_fuzz OBJECT ${moduleSources})
    target_include_directories(dezirozo_obj_fuzz PUBLIC ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(dezirozo_obj_fuzz PUBLIC TyPal TyWin TyRx TyDb TyMd TyAssoc TyGeomentObj PkgConfig::JSONCPP)
    target_compile_options(dezirozo_obj_fuzz PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    foreach(kind ${TYHV_MODULE_FUZZ_TARGETS})
        add_executable(fuzz_module_${kind})
        tyhv_module_fuzz_sources(fuzz_module_${kind} ${kind})
        target_link_libraries(fuzz_module_${kind} PRIVATE dezirozo_obj_fuzz tyhv_unit_host)
        target_compile_options(fuzz_module_${kind} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(fuzz_module_${kind} PRIVATE -fsanitize=fuzzer,address,undefined)
    endforeach()
    return()
endif()

find_program(TYHV_CLANG clang)
find_program(TYHV_CLANGXX clang++)
if(TYHV_CLANG AND TYHV_CLANGXX)
    add_custom_target(fuzz_module_clang
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/fuzz-clang
                -DCMAKE_C_COMPILER=${TYHV_CLANG} -DCMAKE_CXX_COMPILER=${TYHV_CLANGXX}
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYHV_SANITIZE=OFF
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/fuzz-clang
                --target fuzz_module_drawing_binary fuzz_module_drawing_text fuzz_module_object
        USES_TERMINAL)
endif()
