# Removes what the last install put in place, as listed in CMake's install manifest, under
# $ENV{DESTDIR}. With PREFIX given, an install under another prefix is refused untouched.
#   cmake -DMANIFEST=build/install_manifest.txt [-DPREFIX=/usr/local] -P cmake/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} is not there: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)

if(DEFINED PREFIX)
  get_filename_component(prefix "${PREFIX}" ABSOLUTE)
  foreach(file ${files})
    string(FIND "${file}" "${prefix}/" at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "${MANIFEST} lists ${file}, which is not under ${prefix}: "
                          "uninstall with the PREFIX that was installed to")
    endif()
  endforeach()
endif()

set(dirs "")
foreach(file ${files})
  set(path "$ENV{DESTDIR}${file}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
    get_filename_component(dir "${path}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endif()
endforeach()

# The folders that hold only our files go when they are left empty; shared ones (bin,
# share/man/man1) stay.
list(REMOVE_DUPLICATES dirs)
foreach(dir ${dirs})
  get_filename_component(name "${dir}" NAME)
  file(GLOB left "${dir}/*" "${dir}/.*")
  if(name STREQUAL "veldran" AND NOT left)
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
