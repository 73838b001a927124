#!/bin/sh
# Starts the program on a configuration in a fresh X server, chooses PES and
# Taoscope with the mouse, opens View > "Interaction Law…" with Ctrl+L, then
# presses Go and opens View > "Diagnostics…" with Ctrl+D, and checks each
# window's plots on its screenshot: the law's curve with its stable
# equilibrium marked, and the run's energy and error lines.
# Usage: plot_windows_screenshot.sh ORBENZA CONFIGURATION [SAVE_FOLDER]
set -u
program=$1
configuration=$2
save=${3:-}
. "$(dirname "$0")/screenshot_session.sh"
fail() { echo "$1"; cat "$work/app.log" 2>/dev/null; exit 1; }

start_x 1280x1024x24
cp "$configuration" "$work/square.orbz"
start_program "$program" "$work/square.orbz"

# The first visible window whose title holds $1, waited for.
window() {
  tries=0
  while [ $tries -lt 40 ]; do
    tries=$((tries + 1))
    kill -0 "$app_pid" 2>/dev/null || fail "orbenza ended early"
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}
# Pixels near one colour in the screenshot $1.
count() {
  convert "$1" -fuzz 12% -fill "rgb(255,0,255)" -opaque "$2" -fuzz 0 \
    -fill black +opaque "rgb(255,0,255)" -fill white -opaque "rgb(255,0,255)" \
    -format "%[fx:round(mean*w*h)]" info:
}
# Keys for the main window.
keys() { xdotool windowfocus --sync "$main" key "$@"; }
# Takes screenshots of window $1 into $2 until it shows more than $4 pixels
# near colour $3 and more than $6 near colour $5 (the program may be slow to
# paint on a busy machine); prints the last counts.
shows() {
  tries=0
  while [ $tries -lt 60 ]; do
    tries=$((tries + 1))
    sleep 0.5
    import -window "$1" "$2" 2>/dev/null || continue
    first=$(count "$2" "$3")
    second=$(count "$2" "$5")
    [ "$first" -gt "$4" ] && [ "$second" -gt "$6" ] && break
  done
  echo "$first $second"
  [ "$first" -gt "$4" ] && [ "$second" -gt "$6" ]
}

main=$(window "<< Orbenza >>") || fail "no main window"
sleep 1
# PES, then Taoscope, at their places in the main window (below its menu bar).
menu=$(( $(xwininfo -id "$main" | sed -n 's/.*Height: *//p') - 380 ))
choose() {
  xdotool mousemove --window "$main" 434 $((246 + menu)) click 1
  xdotool mousemove --window "$main" 290 $((206 + menu)) click 1
}
choose
keys ctrl+l
law=$(window "Interaction Law") || fail "Ctrl+L opened no law window"
# The curve, and the stable equilibrium that PES has and E has not; the
# clicks are given once more should a busy program have missed them.
counts=$(shows "$law" "$work/law.png" "rgb(0,0,160)" 300 "rgb(0,128,0)" 20)
ok=$?
if [ $ok -ne 0 ]; then
  choose
  counts=$(shows "$law" "$work/law.png" "rgb(0,0,160)" 300 "rgb(0,128,0)" 20)
  ok=$?
fi
echo "law window: curve and stable marker: $counts pixels"
[ $ok -eq 0 ] || fail "the law window shows no PES curve with its stable equilibrium"

keys ctrl+d
diagnostics=$(window "Diagnostics") || fail "Ctrl+D opened no diagnostics window"
keys Return
counts=$(shows "$diagnostics" "$work/diagnostics.png" "rgb(0,0,160)" 100 "rgb(192,0,0)" 100)
ok=$?
keys Escape
echo "diagnostics window: total energy and relative error: $counts pixels"
[ $ok -eq 0 ] || fail "the diagnostics window shows no energy and no energy error"

if [ -n "$save" ]; then
  cp "$work/law.png" "$save/law-window.png"
  cp "$work/diagnostics.png" "$save/diagnostics-window.png"
fi
exit 0
