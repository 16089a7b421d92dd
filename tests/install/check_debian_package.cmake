# Builds the Debian package into a scratch folder and checks what only the package adds to the
# install rules: the /usr prefix and the library dependencies.
# Arguments: BUILD_DIR, OUTPUT_DIR, DPKG_DEB.

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${OUTPUT_DIR}")
execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake"
                        -B "${OUTPUT_DIR}"
                RESULT_VARIABLE cpack_result)
if(NOT cpack_result EQUAL 0)
  fail("cpack failed with ${cpack_result}")
endif()

file(GLOB packages "${OUTPUT_DIR}/elevator-sizer_*.deb")
list(LENGTH packages package_count)
if(NOT package_count EQUAL 1)
  fail("expected one elevator-sizer_*.deb in ${OUTPUT_DIR}, found ${package_count}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${packages}" Depends
                OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
# Without these the package installs and then fails to start or to print.
foreach(library libqt6widgets6 libxlsxwriter libstdc\\+\\+6)
  if(NOT depends MATCHES "(^|, )${library}")
    fail("Depends lacks ${library}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND "${DPKG_DEB}" --contents "${packages}"
                OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(program elevator-sizer elevator-sizer-batch)
  if(NOT contents MATCHES " \\./usr/bin/${program}\n")
    fail("the package does not hold /usr/bin/${program}:\n${contents}")
  endif()
endforeach()
if(contents MATCHES " \\./(etc|opt|usr/local)/")
  fail("the package installs outside /usr:\n${contents}")
endif()
