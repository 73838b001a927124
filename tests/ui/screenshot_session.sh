# Sourced by the screenshot tests: a work folder that goes at exit, a fresh X
# server, and the program started on it with an empty configuration folder.
# Sets $work, $display (also exported as DISPLAY) and $app_pid.
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Starts Xvfb with one screen of $1 (WIDTHxHEIGHTxDEPTH); exits when it does not start.
start_x() {
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=$(timeout 20 head -n 1 "$work/displayfd")
  if [ -z "$display" ]; then
    echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1
  fi
  export DISPLAY=":$display"
}

# Runs the command "$@" (the program and its arguments) in the background, its
# output in $work/app.log.
start_program() {
  mkdir -p "$work/config"
  env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
    "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}
