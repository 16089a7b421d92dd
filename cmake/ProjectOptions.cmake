# Per-target compiler settings shared by every target of the project.
# -ffast-math is never used: the sizing relies on IEEE infinities and NaN being honoured.

function(elevator_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic
    $<$<BOOL:${ELEVATOR_WARNINGS_AS_ERRORS}>:-Werror>)
  if(ELEVATOR_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
