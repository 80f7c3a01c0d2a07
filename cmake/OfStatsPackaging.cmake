# Packages made with CPack from a configured build tree (`cpack` in it, or
# `cpack --preset release|aarch64|windows`):
#   Linux:   a Debian package, /usr/bin/of-stats and its manual page
#   Windows: a ZIP holding of-stats.exe, README.md and the manual as text
# The install rules themselves are in the top-level CMakeLists.txt.
set(CPACK_PACKAGE_NAME of-stats)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The OF-STATS authors")
set(CPACK_PACKAGE_CONTACT "The OF-STATS authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Status report generator for Orbis Feud game directories")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The manual as plain text, made from the manual page (build/of-stats.1) when the program is
  # built (-P-cbou: no colour, bold or underline escapes in the text).
  find_program(OF_STATS_GROFF groff)
  if(OF_STATS_GROFF)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/of-stats.txt
      COMMAND ${OF_STATS_GROFF} -man -Tutf8 -P-cbou ${CMAKE_BINARY_DIR}/of-stats.1
              > ${CMAKE_BINARY_DIR}/of-stats.txt
      DEPENDS ${CMAKE_BINARY_DIR}/of-stats.1
      COMMENT "Writing the manual page as text"
      VERBATIM)
    add_custom_target(of-stats-manual-text ALL DEPENDS ${CMAKE_BINARY_DIR}/of-stats.txt)
    install(FILES ${CMAKE_BINARY_DIR}/of-stats.txt DESTINATION .)
  else()
    message(WARNING "groff not found (Debian: groff-base): the ZIP will lack of-stats.txt")
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The OF-STATS authors")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The long description; CPack puts the summary line above it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "of-stats reads the game files and the winners file of an Orbis Feud game\n"
      "directory and writes one text report of the games and the players.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  # Debian's name for the target's architecture, not the build machine's.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # dpkg-shlibdeps needs the target's libraries registered with dpkg, which
    # a cross toolchain does not do; these are what the program links. With
    # OF_STATS_STATIC_RUNTIME (the presets' way) the C++ runtime is linked
    # in, and the C library is needed at the newest symbol version the
    # program then uses (GLIBC_2.36: arc4random, for std::random_device);
    # .ci/cross checks that version against the program.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36)")
    if(NOT OF_STATS_STATIC_RUNTIME)
      string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libgcc-s1 (>= 3.0), libstdc++6 (>= 12)")
    endif()
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

include(CPack)
