# What `cmake --install` (and `make install`) puts under the prefix: the
# program in bin/, and beside it the files the desktop needs to find and
# start it. The autostart entry is not among them: the launch-at-login
# setting writes it while Tavlin runs.
include(GNUInstallDirs)

# tavlin_install_data(<file> DESTINATION <folder> [RENAME <name>]): installs
# <file> into <folder> of the data folder: PREFIX/share, or the folder the
# environment variable TAVLIN_INSTALL_DATADIR names when installing. `make
# install` names $XDG_DATA_HOME there, where a session that sets it looks
# for menu entries, D-Bus services and icons (never ~/.local/share then).
function(tavlin_install_data file)
  cmake_parse_arguments(ARG "" "DESTINATION;RENAME" "" ${ARGN})
  get_filename_component(source "${file}" ABSOLUTE)
  set(rename "")
  if(ARG_RENAME)
    set(rename "RENAME \"${ARG_RENAME}\"")
  endif()
  if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
    set(default "${CMAKE_INSTALL_DATADIR}")
  else()
    set(default "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}")
  endif()
  install(CODE "
    set(data \"\$ENV{TAVLIN_INSTALL_DATADIR}\")
    if(NOT IS_ABSOLUTE \"\${data}\")
      set(data \"${default}\")
    endif()
    file(INSTALL \"${source}\" DESTINATION \"\${data}/${ARG_DESTINATION}\" ${rename})
  ")
endfunction()

# tavlin_install_configured(<template> DESTINATION <folder> [RENAME <name>]):
# installs, as tavlin_install_data does, a text file made from <template>
# (relative to the calling folder) with @TAVLIN_INSTALLED_BINARY@ replaced
# by the installed program's absolute path. The path is worked out when
# installing, so that a prefix given to `cmake --install --prefix` is the
# one the file names; desktop entries and D-Bus service files need it.
function(tavlin_install_configured template)
  cmake_parse_arguments(ARG "" "DESTINATION;RENAME" "" ${ARGN})
  get_filename_component(source "${template}" ABSOLUTE)
  get_filename_component(name "${template}" NAME)
  if(ARG_RENAME)
    set(name "${ARG_RENAME}")
  endif()
  set(made "${CMAKE_CURRENT_BINARY_DIR}/installed/${name}")
  install(CODE "
    set(TAVLIN_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavlin\")
    configure_file(\"${source}\" \"${made}\" @ONLY)
  ")
  tavlin_install_data("${made}" DESTINATION "${ARG_DESTINATION}")
endfunction()
