# Puts the page together: the HTML with its style sheet, its script, the batch worker's script and
# the core's JavaScript inlined, and the window's description of the device.
# Called as cmake -DPAGE_DIR=... -DFORM=... -DCORE=... -DOUTPUT=... -P assemble_page.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE_DIR}/page.html page)
file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/page.js script)
file(READ ${PAGE_DIR}/batch-worker.js worker)
file(READ ${CORE} core)
file(READ ${FORM} form)

string(REGEX MATCH "<property name=\"plainText\">[ \n]*<string notr=\"true\">([^<]*)</string>"
       description_match "${form}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "No description of the device in ${FORM}")
endif()
set(description "${CMAKE_MATCH_1}")

# A script element ends at the first "</script", wherever it stands.
foreach(part core script worker)
  string(FIND "${${part}}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "The ${part} script holds </script and cannot be inlined")
  endif()
endforeach()

# Placeholders are replaced one by one, so a text that happens to hold another's name is kept.
string(REPLACE "@DESCRIPTION@" "${description}" page "${page}")
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@WORKER@" "${worker}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
string(REPLACE "@CORE@" "${core}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
