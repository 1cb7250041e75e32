# make package: a Debian package of the installed files, built with CPack. The Makefile's
# package target configures a Release build for /usr with the distribution's flags and
# VELDRAN_DEBIAN on, which adds what Debian wants besides: the copyright and the changelog
# in the documentation folder, the lintian overrides, and programs stripped as dh_strip
# strips them.
option(VELDRAN_DEBIAN "Install the copyright, changelog.Debian.gz and lintian overrides of the Debian package" OFF)
set(VELDRAN_MAINTAINER "${VELDRAN_CHANGELOG_MAINTAINER}"
    CACHE STRING "The package's Maintainer field")
set(veldran_binaries bin/veldran bin/veldran-cal bin/veldran-log bin/veldran-pdf
                     ${VELDRAN_MODULE_DIR}/veldran-print.so
                     ${VELDRAN_MODULE_DIR}/veldran-print-pdf.so)

if(VELDRAN_DEBIAN)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${changelog} COPYONLY)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$1.gz\"" ${GZIP} ${changelog}
    DEPENDS ${changelog} VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}.gz
          DESTINATION share/doc/veldran)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION share/lintian/overrides RENAME veldran)
  # The symbols, and the compiler's .comment and .note sections, which nothing reads.
  foreach(binary ${veldran_binaries})
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    --remove-section=.note --strip-unneeded
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${binary}\"
                  COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELDRAN_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # veldran_VERSION-RELEASE_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELDRAN_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries (cairo, fontconfig, the C++ runtime) from the binaries themselves; the
# fonts by name: the PDF bridge's monospace face, and a Courier-metric one it prefers.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-urw-base35 | fonts-liberation")
# lp for the print service, and the finance programs that read the register's journal.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, hledger | ledger")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check writer for the text terminal and PCL printers")
# The summary is the first line of the Description field, this the rest.
set(CPACK_PACKAGE_DESCRIPTION "VELDRAN writes personal bank checks. On an 80x25 colour text screen the user
types a check on a picture of the check; the program checks the amount, spells
it out in words, keeps a running balance, prints the check on a PCL printer at
the positions measured once for the check stock, and appends a line per
printed check to a log.
.
The package holds four programs: veldran, the check writer; veldran-cal,
which prints a calibration page for measuring a check stock and a specimen
check at the measured positions; veldran-pdf, which turns the printer output
into PDF pages for printers that take no PCL; and veldran-log, which turns the
check log into CSV, QIF or a journal for hledger and ledger, and reconciles it
against the bank's statements.")
include(CPack)
