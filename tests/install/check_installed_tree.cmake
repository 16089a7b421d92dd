# Installs the build into a scratch prefix, as a package build would, and checks that exactly the
# program and its desktop files land where desktops look for them, and that they point at each other.
# Arguments: BUILD_DIR, PREFIX, APP_ID, APPSTREAMCLI.

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

# The value of a key in the main group of the installed desktop entry.
function(desktop_entry_value entry key out_var)
  file(STRINGS "${entry}" lines REGEX "^${key}=")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    fail("${entry}: expected one ${key}= line, found ${count}")
  endif()
  string(REGEX REPLACE "^${key}=" "" value "${lines}")
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
# A DESTDIR from the caller's shell would silently send the files elsewhere.
unset(ENV{DESTDIR})
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE install_result)
if(NOT install_result EQUAL 0)
  fail("cmake --install failed with ${install_result}")
endif()

set(desktop_entry share/applications/${APP_ID}.desktop)
set(expected_files
    bin/elevator-sizer
    bin/elevator-sizer-batch
    ${desktop_entry}
    share/locale/ru/LC_MESSAGES/elevator-sizer-batch.mo
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/metainfo/${APP_ID}.metainfo.xml)
file(GLOB_RECURSE installed_files LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed_files)
list(SORT expected_files)
if(NOT installed_files STREQUAL expected_files)
  string(REPLACE ";" "\n  " found "${installed_files}")
  string(REPLACE ";" "\n  " wanted "${expected_files}")
  fail("installed tree differs\nfound:\n  ${found}\nexpected:\n  ${wanted}")
endif()

execute_process(COMMAND test -x "${PREFIX}/bin/elevator-sizer" RESULT_VARIABLE not_executable)
if(not_executable)
  fail("bin/elevator-sizer is not executable")
endif()

# The batch program runs from the installed tree, with no display and nothing of the build.
execute_process(COMMAND "${PREFIX}/bin/elevator-sizer-batch" --version
                RESULT_VARIABLE batch_result OUTPUT_VARIABLE batch_version)
if(NOT batch_result EQUAL 0 OR NOT batch_version MATCHES "^elevator-sizer-batch [0-9.]+\n$")
  fail("bin/elevator-sizer-batch --version gave ${batch_result}: ${batch_version}")
endif()

# The menu starts the program by name from PATH and finds the icon by name in the theme.
desktop_entry_value("${PREFIX}/${desktop_entry}" Exec exec_line)
if(NOT exec_line STREQUAL "elevator-sizer")
  fail("the desktop entry starts '${exec_line}', not the installed elevator-sizer")
endif()
desktop_entry_value("${PREFIX}/${desktop_entry}" Icon icon_name)
if(NOT EXISTS "${PREFIX}/share/icons/hicolor/scalable/apps/${icon_name}.svg")
  fail("the desktop entry names icon '${icon_name}', which is not installed")
endif()

# Checks the metainfo against the installed tree, e.g. that its launchable desktop entry exists.
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${PREFIX}"
                RESULT_VARIABLE tree_result)
if(NOT tree_result EQUAL 0)
  fail("appstreamcli validate-tree failed with ${tree_result}")
endif()
