# The compound-file fuzz target, included by this folder's CMakeLists.txt: its sources build into
# a replay program with every compiler, which CTest runs over the committed seed corpus on every
# build, and with clang into the libFuzzer program fuzz_compound_file. A build with another
# compiler gets fuzz_compound_file_clang, which builds that program in the clang configuration
# <build>/fuzz-clang. make_compound_file_corpus wrote the seeds.
set(TYHV_COMPOUND_FILE_FUZZ_SOURCES
    CompoundFileFuzzer.cpp
    ${PROJECT_SOURCE_DIR}/imported/TyDbBrqStorage.cpp
    ${PROJECT_SOURCE_DIR}/imported/TyDbBrqStream.cpp
    ${PROJECT_SOURCE_DIR}/imported/TyDbBrqVersion.cpp
    ${PROJECT_SOURCE_DIR}/imported/TyHvBrqPacking.cpp
    ${PROJECT_SOURCE_DIR}/imported/TyHvBrqShared.cpp
    ${PROJECT_SOURCE_DIR}/imported/TyHvBrqStorageUtil.cpp
    ${PROJECT_SOURCE_DIR}/imported/TyHvBrqUnpacking.cpp
    ${PROJECT_SOURCE_DIR}/viewutil/TyHvRecordReading.cpp)
set(TYHV_COMPOUND_FILE_FUZZ_INCLUDES ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)

add_executable(replay_compound_file ReplayMain.cpp ${TYHV_COMPOUND_FILE_FUZZ_SOURCES})
target_include_directories(replay_compound_file PRIVATE ${TYHV_COMPOUND_FILE_FUZZ_INCLUDES})
target_link_libraries(replay_compound_file PRIVATE TyDb TyWin)
add_test(NAME fuzz.compound_file.replay
         COMMAND replay_compound_file ${CMAKE_CURRENT_SOURCE_DIR}/corpus/compound_file)
set_tests_properties(fuzz.compound_file.replay PROPERTIES LABELS fuzz)

add_executable(make_compound_file_corpus CompoundFileCorpus.cpp)
target_link_libraries(make_compound_file_corpus PRIVATE TyWin)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The Windows stand-in's sources are built in, so that the fuzzer sees coverage inside the
    # compound-file reader too.
    pkg_check_modules(TYHV_FUZZ_GSF REQUIRED IMPORTED_TARGET libgsf-1)
    get_target_property(winSources TyWin SOURCES)
    list(TRANSFORM winSources PREPEND ${PROJECT_SOURCE_DIR}/platform/win/)
    add_executable(fuzz_compound_file ${TYHV_COMPOUND_FILE_FUZZ_SOURCES} ${winSources})
    target_include_directories(fuzz_compound_file PRIVATE ${TYHV_COMPOUND_FILE_FUZZ_INCLUDES})
    target_link_libraries(fuzz_compound_file PRIVATE TyDb tyhost_win_headers PkgConfig::TYHV_FUZZ_GSF ${CMAKE_DL_LIBS})
    target_compile_options(fuzz_compound_file PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_compound_file PRIVATE -fsanitize=fuzzer,address,undefined)
    return()
endif()

find_program(TYHV_CLANG clang)
find_program(TYHV_CLANGXX clang++)
if(TYHV_CLANG AND TYHV_CLANGXX)
    add_custom_target(fuzz_compound_file_clang
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/fuzz-clang
                -DCMAKE_C_COMPILER=${TYHV_CLANG} -DCMAKE_CXX_COMPILER=${TYHV_CLANGXX}
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYHV_SANITIZE=OFF
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/fuzz-clang --target fuzz_compound_file
        USES_TERMINAL)
endif()
