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

# The folders that hold only our files (share/veldran, share/doc/veldran, lib/veldran or
# lib/<triplet>/veldran, and those inside them such as share/veldran/positive-pay) go when
# they are left empty, the deepest first; shared ones (bin, share/man/man1) stay, whatever
# the prefix is called.
list(REMOVE_DUPLICATES dirs)
foreach(dir ${dirs})
  while(dir MATCHES "/(share|share/doc|lib|lib/[^/]+)/veldran(/[^/]+)*$")
    file(GLOB left "${dir}/*" "${dir}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
