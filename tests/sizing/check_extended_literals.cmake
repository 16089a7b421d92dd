# Fails when a source of the sizing holds a decimal literal not made by the number type from its text (8.5_ext):
# a double is off from its decimal in the 17th digit, and a long double (L) is another format on
# targets without the x87. Fails too when `long double` appears anywhere in src/ outside the number
# type's own files, the only place that may know the hardware format.
# Comment lines and lines with string literals are skipped; usage: cmake -DSOURCE_DIR=... -P this,
# SOURCE_DIR being the project's src/.
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(offences "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines)
  get_filename_component(name "${source}" NAME)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(//|\\*)" OR line MATCHES "\"")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(source MATCHES "/sizing/" AND
       code MATCHES "(^|[^.0-9A-Za-z_])[0-9]+\\.[0-9]*([eE][-+]?[0-9]+)?([^0-9.eE_]|$)")
      string(APPEND offences "\n${source}: ${line}")
    endif()
    if(code MATCHES "long double" AND NOT name MATCHES "^number\\.(h|cpp)$")
      string(APPEND offences "\n${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "decimal literals not made from their text, or long double outside Number:${offences}")
endif()
