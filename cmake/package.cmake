# make package: a Debian package of the installed files, built with CPack. The Makefile's
# package target configures a Release build for /usr with the distribution's flags and
# VELDRAN_DEBIAN on, which adds the files Debian wants in the documentation folder.
option(VELDRAN_DEBIAN "Install the copyright and changelog.Debian.gz of the Debian package" OFF)

if(PROJECT_VERSION)
  set(veldran_version ${PROJECT_VERSION})
else()
  set(veldran_version 1.0.0)
endif()
set(VELDRAN_MAINTAINER "VELDRAN developers <veldran@example.org>"
    CACHE STRING "The package's Maintainer field")

if(VELDRAN_DEBIAN)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$1.gz\"" ${GZIP} ${changelog}
    DEPENDS ${changelog} VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}.gz
          DESTINATION share/doc/veldran)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldran)
set(CPACK_PACKAGE_VERSION ${veldran_version})
set(CPACK_PACKAGE_CONTACT ${VELDRAN_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # veldran_VERSION-RELEASE_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries (cairo, fontconfig, the C++ runtime) from the binaries themselves; the
# fonts by name: the PDF bridge's monospace face, and a Courier-metric one it prefers.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-urw-base35 | fonts-liberation")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check writer for the text terminal and PCL printers")
# The summary is the first line of the Description field, this the rest.
set(CPACK_PACKAGE_DESCRIPTION "VELDRAN writes personal bank checks. On an 80x25 colour text screen the user
types a check on a picture of the check; the program checks the amount, spells
it out in words, keeps a running balance, prints the check on a PCL printer at
the positions measured once for the check stock, and appends a line per
printed check to a log.
.
The package also holds veldran-cal, which prints a calibration page for
measuring a check stock, veldran-pdf, which turns the printer output into
PDF pages for printers that take no PCL, and veldran-log, which turns the log
into CSV, QIF or a journal and reconciles it against the bank's statements.")
include(CPack)
