# The release: the version is the project's (CMakeLists.txt); the date, the Debian revision
# and the packager come from the top entry of packaging/changelog, which must be the entry
# of that version. Everything that shows a version or a date (the programs' --version, the
# manual pages, the package) takes it from here, so they cannot disagree.
set(changelog_source ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_source})
file(STRINGS ${changelog_source} changelog_lines)

list(GET changelog_lines 0 top)
if(NOT top MATCHES "^veldran \\(([0-9.]+)-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with an entry \"veldran (VERSION-N) ...\"")
endif()
set(changelog_version ${CMAKE_MATCH_1})
set(VELDRAN_DEBIAN_REVISION ${CMAKE_MATCH_2})
if(NOT changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's top entry is ${changelog_version}, the project is "
                      "${PROJECT_VERSION}: give the new version its entry")
endif()

# The top entry's trailer: " -- NAME <MAIL>  Day, DD Mon YYYY HH:MM:SS +ZZZZ".
set(trailer "")
foreach(line ${changelog_lines})
  if(line MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(trailer ${line})
    break()
  endif()
endforeach()
if(NOT trailer)
  message(FATAL_ERROR "packaging/changelog's top entry has no \" -- NAME <MAIL>  DATE\" line")
endif()
set(VELDRAN_CHANGELOG_MAINTAINER ${CMAKE_MATCH_1})
set(day ${CMAKE_MATCH_2})
set(month_name ${CMAKE_MATCH_3})
set(year ${CMAKE_MATCH_4})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog: no month ${month_name} in \"${trailer}\"")
endif()
math(EXPR month "${month} + 1")
foreach(part month day)
  string(LENGTH "${${part}}" length)
  if(length EQUAL 1)
    set(${part} 0${${part}})
  endif()
endforeach()
set(VELDRAN_VERSION ${PROJECT_VERSION})
# The release date as the manual pages show it.
set(VELDRAN_RELEASE_DATE ${year}-${month}-${day})
