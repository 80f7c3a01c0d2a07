# Packages made with CPack from a configured build tree (`cpack` in it, or
# `cmake --workflow --preset release|release-aarch64|release-armhf|release-armv6`,
# or `cpack --preset windows` after `tools/test-cross windows`):
#   Linux:   a Debian package: /usr/bin/of-stats, its manual page, and in
#            /usr/share/doc/of-stats the changelog, the copyright file and
#            the data's schema (of-stats.schema.json); for the ARMv6 boards
#            the same files in a .tar.gz, under bin/ and share/
#   Windows: a ZIP holding of-stats.exe, README.txt for Windows users and the
#            manual as text, both with CR LF line ends, and the data's schema
# The program's own install rule is in the top-level CMakeLists.txt; the
# files around it are made and installed here.

# doc/changelog is in Debian's format. Its newest entry names the version,
# which must be the project's, and who made it: the packages' contact.
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog _of_stats_changelog)
list(GET _of_stats_changelog 0 _of_stats_newest)
if(NOT _of_stats_newest MATCHES "^of-stats \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "doc/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
list(FILTER _of_stats_changelog INCLUDE REGEX "^ -- ")
list(GET _of_stats_changelog 0 _of_stats_newest)
string(REGEX REPLACE "^ -- ([^<]+ <[^>]+>)  .*$" "\\1" OF_STATS_CONTACT "${_of_stats_newest}")

set(CPACK_PACKAGE_NAME of-stats)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The OF-STATS authors")
set(CPACK_PACKAGE_CONTACT "${OF_STATS_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Status report generator for Orbis Feud game directories")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# of_stats_built_using(VAR): sets VAR to what Debian's Built-Using field
# says of a program linked statically: the source package and version of
# each archive the link takes the C library and the C++ runtime from
# ("glibc (= 2.36-9+deb12u14), gcc-12 (= 12.2.0-14+deb12u1)"). The archives
# are those the compiler of this build finds, with its flags, so a cross
# build names the cross packages' sources (libc6-dev-arm64-cross comes from
# cross-toolchain-base); dpkg tells which package holds each and its source.
function(of_stats_built_using var)
  find_program(OF_STATS_DPKG_QUERY dpkg-query)
  if(NOT OF_STATS_DPKG_QUERY)
    message(WARNING "dpkg-query not found: the package will lack its Built-Using field")
    return()
  endif()
  separate_arguments(_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
  set(_sources "")
  foreach(_archive IN ITEMS libc.a libm.a libstdc++.a libgcc.a libgcc_eh.a)
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} ${_flags} -print-file-name=${_archive}
      OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _failed)
    if(_failed OR NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} finds no ${_archive} for the static link")
    endif()
    file(REAL_PATH "${_path}" _path)
    execute_process(
      COMMAND ${OF_STATS_DPKG_QUERY} -S "${_path}"
      OUTPUT_VARIABLE _owner OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _failed ERROR_QUIET)
    if(_failed)
      message(FATAL_ERROR "no Debian package holds ${_path}, which the static link takes")
    endif()
    # "libc6-dev:amd64: /usr/lib/x86_64-linux-gnu/libc.a"
    string(REGEX REPLACE ": .*$" "" _package "${_owner}")
    execute_process(
      COMMAND ${OF_STATS_DPKG_QUERY} -W "-f=\${source:Package} (= \${source:Version})" ${_package}
      OUTPUT_VARIABLE _source OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _failed)
    if(_failed OR NOT _source MATCHES "^[a-z0-9][a-z0-9.+-]* \\(= [^ ]+\\)$")
      message(FATAL_ERROR "dpkg-query tells no source of ${_package}: ${_source}")
    endif()
    list(APPEND _sources "${_source}")
  endforeach()
  list(REMOVE_DUPLICATES _sources)
  list(SORT _sources)
  list(JOIN _sources ", " _field)
  message(STATUS "Built-Using: ${_field}")
  set(${var} "${_field}" PARENT_SCOPE)
endfunction()

if(WIN32)
  # The manual as plain text, made from the manual page (build/of-stats.1)
  # when the program is built, and README.txt from doc/windows-readme.txt,
  # both with CR LF line ends (cmake/OfStatsTextFile.cmake).
  find_program(OF_STATS_GROFF groff)
  if(OF_STATS_GROFF)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/of-stats.txt
      COMMAND ${CMAKE_COMMAND} -DGROFF=${OF_STATS_GROFF} -DMANUAL=${CMAKE_BINARY_DIR}/of-stats.1
              -DOUT=${CMAKE_BINARY_DIR}/of-stats.txt -P ${CMAKE_CURRENT_LIST_DIR}/OfStatsTextFile.cmake
      DEPENDS ${CMAKE_BINARY_DIR}/of-stats.1 ${CMAKE_CURRENT_LIST_DIR}/OfStatsTextFile.cmake
      COMMENT "Writing the manual page as text"
      VERBATIM)
    set(_of_stats_manual_text ${CMAKE_BINARY_DIR}/of-stats.txt)
  else()
    message(WARNING "groff not found (Debian: groff-base): the ZIP will lack of-stats.txt")
  endif()
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/README.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/doc/windows-readme.txt
            -DOUT=${CMAKE_BINARY_DIR}/README.txt -P ${CMAKE_CURRENT_LIST_DIR}/OfStatsTextFile.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/windows-readme.txt ${CMAKE_CURRENT_LIST_DIR}/OfStatsTextFile.cmake
    COMMENT "Writing README.txt for Windows"
    VERBATIM)
  add_custom_target(of-stats-windows-texts ALL
                    DEPENDS ${CMAKE_BINARY_DIR}/README.txt ${_of_stats_manual_text})
  install(FILES ${CMAKE_BINARY_DIR}/README.txt ${_of_stats_manual_text}
                ${PROJECT_SOURCE_DIR}/doc/of-stats.schema.json DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  # What Debian asks of a package's files: the manual page and the changelog
  # compressed (gzip -9n: best, and without the time or name, so that a
  # rebuild gives the same bytes), and a copyright file in Debian's
  # machine-readable format, made from LICENSE.
  find_program(OF_STATS_GZIP gzip REQUIRED)
  foreach(_of_stats_file IN ITEMS ${CMAKE_BINARY_DIR}/of-stats.1 ${PROJECT_SOURCE_DIR}/doc/changelog)
    get_filename_component(_of_stats_name ${_of_stats_file} NAME)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/gz/${_of_stats_name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gz
      COMMAND ${OF_STATS_GZIP} -9n -c ${_of_stats_file} > ${CMAKE_BINARY_DIR}/gz/${_of_stats_name}.gz
      DEPENDS ${_of_stats_file}
      COMMENT "Compressing ${_of_stats_name}"
      VERBATIM)
  endforeach()
  add_custom_target(of-stats-compressed-docs ALL
                    DEPENDS ${CMAKE_BINARY_DIR}/gz/of-stats.1.gz ${CMAKE_BINARY_DIR}/gz/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/gz/of-stats.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

  file(READ ${PROJECT_SOURCE_DIR}/LICENSE _of_stats_license)
  string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]*)\n" _of_stats_match "${_of_stats_license}")
  set(OF_STATS_COPYRIGHT "${CMAKE_MATCH_1}")
  # The licence's text below its copyright line, each line indented by one
  # blank and an empty line written as " .".
  string(REGEX REPLACE "^.*\nCopyright [^\n]*\n" "" _of_stats_license "${_of_stats_license}")
  string(STRIP "${_of_stats_license}" _of_stats_license)
  string(REGEX REPLACE "\n\n" "\n.\n" _of_stats_license "${_of_stats_license}")
  string(REGEX REPLACE "\n" "\n " OF_STATS_LICENSE_TEXT " ${_of_stats_license}")
  # A program linked statically carries the C library and the C++ runtime
  # in it: the copyright file then gives their licences too.
  if(OF_STATS_STATIC_RUNTIME)
    file(READ ${PROJECT_SOURCE_DIR}/doc/copyright-static-runtime.txt OF_STATS_RUNTIME_COPYRIGHT)
    string(APPEND OF_STATS_RUNTIME_COPYRIGHT "\n")
  else()
    set(OF_STATS_RUNTIME_COPYRIGHT "")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/doc/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^armv6")
    # The nightly run's template units, where a Debian package puts a
    # package's units; no maintainer script enables or starts them.
    install(FILES ${PROJECT_SOURCE_DIR}/dist/systemd/of-stats@.service
                  ${PROJECT_SOURCE_DIR}/dist/systemd/of-stats@.timer
            DESTINATION /lib/systemd/system)
  endif()
  # The manual names this place for the schema of --json's data.
  install(FILES ${PROJECT_SOURCE_DIR}/doc/of-stats.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The long description; CPack puts the summary line above it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "of-stats reads the game files and the winners file of an Orbis Feud game\n"
      "directory and writes one text report of the games and the players.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  # Debian's name for the target's architecture, not the build machine's.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(arm|armv7.*|armhf)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
  if(OF_STATS_STATIC_RUNTIME)
    # Linked statically (the presets' way): the program needs no library,
    # and the package no other package. lintian's note of a statically
    # linked program is answered by an override that gives the reason; a
    # position-independent one lintian takes for a shared library without
    # the libraries it needs.
    if(OF_STATS_LINKS_STATIC_PIE)
      set(OF_STATS_LINTIAN_TAG shared-library-lacks-prerequisites)
      set(OF_STATS_LINTIAN_NOTE "\n# It is a position-independent static program, which needs no library.")
    else()
      set(OF_STATS_LINTIAN_TAG statically-linked-binary)
      set(OF_STATS_LINTIAN_NOTE "")
    endif()
    # Debian asks a statically linked package to name what it was built
    # with; CPack writes no such field, so cmake/OfStatsBuiltUsing.cmake adds
    # it to the package it made.
    of_stats_built_using(CPACK_OF_STATS_BUILT_USING)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/OfStatsBuiltUsing.cmake)
    configure_file(${PROJECT_SOURCE_DIR}/doc/lintian-overrides.in
                   ${CMAKE_BINARY_DIR}/lintian/of-stats @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/lintian/of-stats
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)
  elseif(CMAKE_CROSSCOMPILING)
    # dpkg-shlibdeps needs the target's libraries registered with dpkg, which
    # a cross toolchain does not do; these are what the program links.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36), libgcc-s1 (>= 3.0), libstdc++6 (>= 12)")
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^armv6")
  # The program for the ARMv6 boards (cmake/toolchains/arm-linux-gnueabi.cmake)
  # is an archive of the same files, under bin/ and share/, to unpack into
  # /usr/local. A .deb would not fit: Raspberry Pi OS calls its ARMv6
  # packages armhf, as Debian does its ARMv7 ones, and Debian's armel would
  # need a foreign architecture added first.
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-linux-armv6)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

include(CPack)
