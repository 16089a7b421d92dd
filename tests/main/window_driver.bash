# Starts the program on a private X display and drives it with real key and mouse events, as a
# user would. Sourced by the end-to-end test and by scripts/screenshot; needs Xvfb, xdotool, xclip.
# The caller sets work_dir to a scratch folder and calls driver_stop on exit.
: "${work_dir:?set work_dir to a scratch folder before sourcing the driver}"

# Centres of the controls in window coordinates, from the window's 96-dpi layout.
declare -A control_centre=(
  [edInPressure]="768 59" [edOutPressure]="768 83" [edTemprHigh]="772 107"
  [edTemprLow]="844 107" [edHeatLoad]="768 131" [edPressureDrop]="768 155"
  [btnChoice]="726 182" [memoResult]="725 293" [btnExit]="467 433"
  # The text of the design checks' panel, which lies over the bottom of the result box.
  [designWarning]="725 376"
)

# Every X request is bounded: without a window manager a wait for focus or a window can last for
# ever, and a hung test would hold the whole suite.
xdo() {
  timeout 20 xdotool "$@"
}

driver_fail() {
  echo "FAIL: $*" >&2
  if [[ -s $work_dir/program.log ]]; then
    echo "--- the program's output:" >&2
    cat "$work_dir/program.log" >&2
  fi
  exit 1
}

# Waits up to ten seconds for a command to succeed.
driver_wait_for() {
  local attempt
  for ((attempt = 0; attempt < 100; attempt++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself and writes its number when it accepts connections.
driver_start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work_dir/display" >/dev/null \
    2>"$work_dir/xvfb.log" &
  xvfb_pid=$!
  driver_wait_for test -s "$work_dir/display" || driver_fail "Xvfb did not start"
  DISPLAY=":$(<"$work_dir/display")"
  export DISPLAY
}

# Starts the program under the settings its texts are written for, and focuses its window.
driver_start_program() {
  XDG_RUNTIME_DIR=$work_dir LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 "$1" >"$work_dir/program.log" 2>&1 &
  program_pid=$!
  window=$(xdo search --sync --onlyvisible --name '^Регулирующий гидроэлеватор$' | head -n 1) ||
    driver_fail "the window did not appear"
  xdo windowfocus --sync "$window" || driver_fail "the window did not take the focus"
}

driver_click() {
  # shellcheck disable=SC2086 # the centre is two numbers
  xdo mousemove --window "$window" ${control_centre[$1]} click 1
}

driver_type_into() {
  driver_click "$1"
  xdo key ctrl+a type "$2"
}

# The first worked example: 4 and 3,8 bar, 115/70, 0,08 Gcal/h, 1 m of water column. The units
# are picked with the keyboard, as the lists are reached with Tab from the return temperature.
driver_enter_first_example() {
  driver_type_into edInPressure 4
  driver_type_into edOutPressure 3,8
  driver_type_into edTemprHigh 115
  driver_type_into edHeatLoad 0,08
  driver_type_into edPressureDrop 1
  driver_type_into edTemprLow 70
  xdo key Tab Down Tab Down Tab Down Down Tab Down
  driver_click btnChoice
}

clipboard_text() {
  timeout 5 xclip -o -selection clipboard 2>/dev/null
}

# Copies a control's text with the keyboard and reads it from the X clipboard. The program takes
# the clipboard only once it has handled every event before the copy, the Select among them.
driver_copy_text_of() {
  # xclip stays in the background to serve the selection; it must not hold the caller's output.
  timeout 20 xclip -selection clipboard -i /dev/null >/dev/null 2>&1
  driver_click "$1"
  xdo key ctrl+a ctrl+c
  driver_wait_for test -n "$(clipboard_text)" || driver_fail "nothing was copied from $1"
  clipboard_text
}

driver_read_result() {
  driver_copy_text_of memoResult
}

driver_read_design_warning() {
  driver_copy_text_of designWarning
}

program_running() {
  kill -0 "$program_pid" 2>/dev/null
}

# Ends the program with its Exit button and sets program_exit_code.
driver_exit_program() {
  driver_click btnExit
  driver_wait_for eval '! program_running' || driver_fail "Exit did not end the program"
  local code=0
  wait "$program_pid" || code=$?
  # shellcheck disable=SC2034 # read by the caller
  program_exit_code=$code
  program_pid=
}

driver_stop() {
  local pid
  for pid in ${program_pid:-} ${xvfb_pid:-}; do
    kill "$pid" 2>/dev/null || true
  done
}
