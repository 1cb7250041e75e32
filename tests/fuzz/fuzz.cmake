# The libFuzzer targets of tests/fuzz: one program per fuzz_<name>.cpp, built with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer over the very sources the programs are
# built from. make fuzz configures it (VELDRAN_FUZZ=ON) and runs tests/fuzz/run.sh.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang: -DCMAKE_CXX_COMPILER=clang++")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g)

# The same split as the programs' build: the check writer's code, and the PDF bridge's.
file(GLOB fuzzed_core_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER fuzzed_core_sources EXCLUDE REGEX "(_main|/pdf_[^/]*)\\.cpp$")
add_library(fuzzed_core STATIC ${fuzzed_core_sources})
target_include_directories(fuzzed_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
file(GLOB fuzzed_pdf_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/pdf_*.cpp)
list(FILTER fuzzed_pdf_sources EXCLUDE REGEX "/pdf_main\\.cpp$")
add_library(fuzzed_pdf STATIC ${fuzzed_pdf_sources})
target_include_directories(fuzzed_pdf PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fuzzed_pdf PUBLIC PkgConfig::FUZZ_CAIRO)

file(GLOB fuzz_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp)
foreach(source ${fuzz_targets})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE fuzzed_pdf fuzzed_core)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
