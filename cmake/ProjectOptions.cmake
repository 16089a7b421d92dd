# Compiler settings shared by every target of the project.
# -ffast-math is never used: the sizing relies on IEEE infinities and NaN being honoured.

# Sanitizers are a property of the whole program rather than of a target: every object and every
# link of an executable must agree, or the runtime is missing at link time or part of the code goes
# unchecked. They are therefore set for the whole build, tests and executables included, and do not
# depend on each target remembering to call elevator_target_options.
if(ELEVATOR_SANITIZE OR ELEVATOR_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer steers by the coverage of the code under test, so the libraries need the coverage
# instrumentation too; only the fuzz programs themselves link libFuzzer's main.
if(ELEVATOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ELEVATOR_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(elevator_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic
    $<$<BOOL:${ELEVATOR_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()

# The window's texts as constants (form1::Label2 …) in window_texts.h, for a target that labels
# things as the window does.
function(elevator_window_texts target)
  set(form ${PROJECT_SOURCE_DIR}/src/main/form1.ui)
  set(script ${PROJECT_SOURCE_DIR}/cmake/window_texts.cmake)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/window_texts)
  set(header ${dir}/window_texts.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -DFORM=${form} -DOUTPUT=${header} -P ${script}
    DEPENDS ${form} ${script}
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
