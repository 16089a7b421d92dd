# Fails when a C++ source differs from what clang-format makes of it under the project's one
# .clang-format. Checks the files named in FILES, or else every source of the tree under ROOT.
# Usage: cmake -DCLANG_FORMAT=path -DROOT=dir [-DFILES=a;b] -P check_format.cmake
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is not installed (scripts/install-deps test installs it)")
endif()
if(NOT FILES)
  file(GLOB_RECURSE FILES "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tests/*.h"
       "${ROOT}/tests/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/fuzz/*.h"
       "${ROOT}/fuzz/*.cpp")
  # The sample that shows the check failing is misformatted on purpose.
  list(FILTER FILES EXCLUDE REGEX "/tests/format/misformatted/")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror --style=file ${FILES}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "these sources are not formatted: run clang-format -i on the files named")
endif()
