# Writes the texts of the window's widgets (their text, window title or a text box's text) as C++
# constants named after the widgets, form1::Label2 and the like, so that what labels the window's
# inputs labels them elsewhere too, and the page shows the window's description of the device: the
# one reading of the form outside Qt's own.
# Usage: cmake -DFORM=form1.ui -DOUTPUT=window_texts.h -P window_texts.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${FORM} rest)
set(constants "")
set(widgets "")
while(TRUE)
  string(FIND "${rest}" "<widget " start)
  if(start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" ${start} -1 rest)
  if(NOT rest MATCHES "^<widget class=\"[^\"]*\" name=\"([A-Za-z0-9_]+)\">")
    message(FATAL_ERROR "${FORM}: a widget without a class and a name")
  endif()
  set(name ${CMAKE_MATCH_1})
  string(LENGTH "${CMAKE_MATCH_0}" head)
  string(SUBSTRING "${rest}" ${head} -1 rest)
  # The widget's own properties stand before its first child.
  string(FIND "${rest}" "<widget " child)
  string(SUBSTRING "${rest}" 0 ${child} own)
  if(own MATCHES "<property name=\"(text|windowTitle|plainText)\">[ \t\r\n]*<string[^>]*>([^<]*)</string>")
    set(text "${CMAKE_MATCH_2}")
    foreach(entity "&lt;;<" "&gt;;>" "&quot;;\"" "&apos;;'" "&amp;;&")
      list(GET entity 0 escaped)
      list(GET entity 1 character)
      string(REPLACE "${escaped}" "${character}" text "${text}")
    endforeach()
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    # A text box's paragraphs, one a line.
    string(REPLACE "\n" "\\n" text "${text}")
    string(APPEND constants "inline constexpr std::string_view ${name} = \"${text}\";\n")
    string(APPEND widgets "    std::pair<std::string_view, std::string_view>{\"${name}\", ${name}},\n")
  endif()
endwhile()
file(WRITE ${OUTPUT}.new "// Written from ${FORM} by cmake/window_texts.cmake.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace form1 {

${constants}
// The text of the widget of that name; empty for a name of none.
constexpr std::string_view Text(std::string_view widget) {
  constexpr std::array kWidgets{
${widgets}  };
  for (const auto& [name, text] : kWidgets) {
    if (name == widget) return text;
  }
  return {};
}

}  // namespace form1
")
# Rewritten only when it changes, so its includers are not rebuilt for nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
