# Installs BUILD into a fresh PREFIX and compares the files that land there
# with EXPECTED (a list, relative to the prefix). Desktop entries must pass
# desktop-file-validate and name an icon installed in the hicolor theme, and
# every desktop entry and D-Bus service file must start the program
# installed under PREFIX: the service file by name, the desktop entry
# through the bus, which starts it from that file. With DATA, the data
# files go there (as `make install` asks where XDG_DATA_HOME is set), and
# EXPECTED is relative to ROOT, the folder that holds PREFIX and DATA.
if(NOT ROOT)
  set(ROOT "${PREFIX}")
endif()
set(datadir "${PREFIX}/share")
if(DATA)
  set(datadir "${DATA}")
endif()
set(ENV{TAVLIN_INSTALL_DATADIR} "${DATA}")
file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
file(GLOB_RECURSE installed RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT installed)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()
execute_process(COMMAND test -x "${PREFIX}/bin/tavlin" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PREFIX}/bin/tavlin is not executable")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
foreach(file IN LISTS installed)
  if(NOT file MATCHES "\\.(desktop|service)$")
    continue()
  endif()
  # The first Exec is the entry's own; a desktop action has its own command.
  file(STRINGS "${ROOT}/${file}" exec REGEX "^Exec=" LIMIT_COUNT 1)
  set(starts "Exec=${PREFIX}/bin/tavlin")
  if(file MATCHES "\\.desktop$")
    set(starts "Exec=gdbus call --session --dest com.quorvandell.tavlin --object-path /com/quorvandell/tavlin --method org.freedesktop.Application.Activate {}")
  endif()
  if(NOT exec STREQUAL starts)
    message(FATAL_ERROR "${file} runs ${exec}, not ${starts}")
  endif()
  if(file MATCHES "\\.desktop$")
    if(NOT DESKTOP_FILE_VALIDATE)
      message(FATAL_ERROR "desktop-file-validate is missing: scripts/install-deps installs desktop-file-utils")
    endif()
    # The icon it names is installed where desktops look for it.
    file(STRINGS "${ROOT}/${file}" icon REGEX "^Icon=" LIMIT_COUNT 1)
    string(REGEX REPLACE "^Icon=" "" icon "${icon}")
    file(GLOB icons "${datadir}/icons/hicolor/*/apps/${icon}.svg" "${datadir}/icons/hicolor/*/apps/${icon}.png")
    if(icon STREQUAL "" OR NOT icons)
      message(FATAL_ERROR "${file} names the icon \"${icon}\", which is not installed in the hicolor theme")
    endif()
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${ROOT}/${file}" RESULT_VARIABLE status
                    OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "")
      message(FATAL_ERROR "desktop-file-validate ${file}:\n${said}")
    endif()
  endif()
endforeach()
