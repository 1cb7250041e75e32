# The PDF bridge veldran-pdf and its tests; it needs cairo and fontconfig (libcairo2-dev
# brings both).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)

file(GLOB pdf_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/pdf_*.cpp)
list(FILTER pdf_sources EXCLUDE REGEX "/pdf_main\\.cpp$")
add_library(veldran_pdf STATIC ${pdf_sources})
target_include_directories(veldran_pdf PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(veldran_pdf PUBLIC PkgConfig::CAIRO)

add_executable(veldran-pdf ${CMAKE_SOURCE_DIR}/src/pdf_main.cpp)
target_link_libraries(veldran-pdf PRIVATE veldran_pdf)
install(TARGETS veldran-pdf RUNTIME DESTINATION bin)

# The tests write jobs with the check writer's own PCL commands and run the built program.
file(GLOB pdf_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/pdf_test_*.cpp)
if(pdf_test_sources AND BUILD_TESTING)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(veldran_pdf_tests ${pdf_test_sources})
  target_link_libraries(veldran_pdf_tests PRIVATE veldran_pdf veldran_core GTest::gtest)
  target_compile_definitions(veldran_pdf_tests PRIVATE
    VELDRAN_PDF_PROGRAM="$<TARGET_FILE:veldran-pdf>")
  add_dependencies(veldran_pdf_tests veldran-pdf)
  if(TARGET veldran-cal) # a writer of real jobs into PRN
    target_compile_definitions(veldran_pdf_tests PRIVATE
      VELDRAN_CAL_PROGRAM="$<TARGET_FILE:veldran-cal>")
    add_dependencies(veldran_pdf_tests veldran-cal)
  endif()
  gtest_discover_tests(veldran_pdf_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
