# The manual pages: every man/*.1 and man/*.5 with the release's version and date filled
# into its .TH line (@VELDRAN_VERSION@, @VELDRAN_RELEASE_DATE@), compressed at build time
# (as man reads them and as a Debian package must hold them) and installed under share/man.
# The pages as man shows them stay in the build folder's man/ for the tests.
find_program(GZIP gzip REQUIRED)
file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.[15])
set(man_outputs "")
foreach(page ${man_pages})
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${name})
  set(filled ${CMAKE_BINARY_DIR}/man/${name})
  configure_file(${page} ${filled} @ONLY)
  set(out ${filled}.gz)
  # -n keeps the file's name and time out of the archive, so the output is reproducible.
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${GZIP} ${filled} ${out}
    DEPENDS ${filled} VERBATIM)
  list(APPEND man_outputs ${out})
  install(FILES ${out} DESTINATION share/man/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})
