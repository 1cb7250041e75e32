# The fuzz build's flags: clang, libFuzzer's coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer over every library the programs are built from. make fuzz
# configures it (VELDRAN_FUZZ=ON) and runs tests/fuzz/run.sh.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang: -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
