# Builds the Debian package into a scratch folder and checks what only the package adds to the
# install rules: the /usr prefix and the dependencies, those of the window's icon among them.
# Arguments: BUILD_DIR, OUTPUT_DIR, DPKG_DEB, APP_ID.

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
# Without these the package installs and then fails to start or to print; without Qt's SVG
# support the window shows no icon.
foreach(library libqt6widgets6 qt6-qpa-plugins libxlsxwriter libstdc\\+\\+6 libqt6svg6)
  if(NOT depends MATCHES "(^|, )${library}")
    fail("Depends lacks ${library}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND "${DPKG_DEB}" --contents "${packages}"
                OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(file bin/elevator-sizer bin/elevator-sizer-batch
             share/icons/hicolor/scalable/apps/${APP_ID}.svg)
  string(REPLACE "." "\\." file_pattern "${file}")
  if(NOT contents MATCHES " \\./usr/${file_pattern}\n")
    fail("the package does not hold /usr/${file}:\n${contents}")
  endif()
endforeach()
if(contents MATCHES " \\./(etc|opt|usr/local)/")
  fail("the package installs outside /usr:\n${contents}")
endif()
