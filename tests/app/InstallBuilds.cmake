# `make install` builds only the program it installs, not every test and
# benchmark: each build step of its dry run (make -n, which runs nothing)
# names the target tavlin. SOURCE is the tree with the Makefile.
find_program(MAKE_PROGRAM make REQUIRED)
execute_process(COMMAND "${MAKE_PROGRAM}" -n -C "${SOURCE}" install BUILD_RELEASE=build/install-check
                        PREFIX=/nonexistent
                OUTPUT_VARIABLE steps ERROR_VARIABLE steps RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "make -n install failed:\n${steps}")
endif()
string(REGEX MATCHALL "cmake --build [^\n]*" builds "${steps}")
if(NOT builds)
  message(FATAL_ERROR "make install builds nothing:\n${steps}")
endif()
foreach(build IN LISTS builds)
  if(NOT build MATCHES "--target tavlin$")
    message(FATAL_ERROR "make install builds more than the program: ${build}")
  endif()
endforeach()

# Where the menu entry and the D-Bus service go: $XDG_DATA_HOME where it
# names a folder, else under the prefix; a prefix given keeps them under it.
# "-" stands for unset.
foreach(case IN ITEMS "/session/data|-|/session/data" "relative/data|-|/home/u/.local/share"
                      "-|-|/home/u/.local/share" "/session/data|/opt/t|/opt/t/share")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 data)
  list(GET case 1 prefix)
  list(GET case 2 expected)
  string(REPLACE "-" "" data "${data}")
  string(REPLACE "-" "" prefix "${prefix}")
  set(arguments)
  if(prefix)
    set(arguments PREFIX=${prefix})
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=PREFIX --unset=DATADIR HOME=/home/u
                          "XDG_DATA_HOME=${data}" "${MAKE_PROGRAM}" -n -C "${SOURCE}" install
                          BUILD_RELEASE=build/install-check ${arguments}
                  OUTPUT_VARIABLE steps ERROR_VARIABLE steps)
  if(NOT steps MATCHES "TAVLIN_INSTALL_DATADIR=\"${expected}\" cmake --install")
    message(FATAL_ERROR "XDG_DATA_HOME=${data} PREFIX=${prefix}: data not installed in ${expected}:\n${steps}")
  endif()
endforeach()
