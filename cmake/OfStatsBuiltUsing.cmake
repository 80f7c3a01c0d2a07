# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS):
# gives each .deb the Built-Using field that CPack cannot write, from
# CPACK_OF_STATS_BUILT_USING (cmake/OfStatsPackaging.cmake), after its
# Installed-Size. The package is unpacked as it is, the field added to its
# control file, and the package built again from the same files.
if(NOT CPACK_OF_STATS_BUILT_USING)
  return()
endif()
find_program(_dpkg_deb dpkg-deb REQUIRED)
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _deb MATCHES "\\.deb$")
    continue()
  endif()
  set(_tree ${CPACK_TOPLEVEL_DIRECTORY}/built-using)
  file(REMOVE_RECURSE ${_tree})
  execute_process(COMMAND ${_dpkg_deb} --raw-extract ${_deb} ${_tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${_tree}/DEBIAN/control _control)
  if(NOT _control MATCHES "\nBuilt-Using: ")
    string(REGEX REPLACE "(\nInstalled-Size: [^\n]*\n)"
                         "\\1Built-Using: ${CPACK_OF_STATS_BUILT_USING}\n" _control "${_control}")
    if(NOT _control MATCHES "\nBuilt-Using: ")
      message(FATAL_ERROR "${_deb}: its control file has no Installed-Size to add Built-Using after")
    endif()
    file(WRITE ${_tree}/DEBIAN/control "${_control}")
    execute_process(COMMAND ${_dpkg_deb} --root-owner-group --build ${_tree} ${_deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${_tree})
endforeach()
