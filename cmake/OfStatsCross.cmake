# Settings for builds whose programs run under an emulator (see
# cmake/toolchains/). Included after project(), before any target exists,
# because targets take CMAKE_CROSSCOMPILING_EMULATOR when they are made.
if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()

# Wine: run every Windows program through a small script made in the build
# tree, which keeps Wine's prefix (its "C: drive" and registry) inside the
# build tree, silences Wine's own debug output and sets the prefix up once.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _of_stats_emulator)
get_filename_component(_of_stats_emulator_name ${_of_stats_emulator} NAME)
if(WIN32 AND _of_stats_emulator_name MATCHES "^wine")
  set(OF_STATS_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH
      "Wine prefix used to run the Windows programs of this build")
  set(OF_STATS_WINE ${_of_stats_emulator})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
