#!/bin/sh
# Starts the program in a fresh X server with an empty configuration folder,
# takes screenshots until the spiral is seen in the black drawing area, and
# checks its red and white lines. Usage: smoke_screenshot.sh ORBENZA [SAVE_PNG]
set -u
program=$1
save=${2:-}
. "$(dirname "$0")/screenshot_session.sh"

start_x 800x600x24
start_program "$program"

# Counts pixels of one colour in a region of the screenshot.
count() {
  convert "$work/shot.png" -crop "$1" +repage -fill "rgb(1,2,3)" -opaque "$2" \
    -fill black +opaque "rgb(1,2,3)" -fill white -opaque "rgb(1,2,3)" \
    -format "%[fx:round(mean*w*h)]" info:
}

tries=0
while [ $tries -lt 40 ]; do
  tries=$((tries + 1))
  sleep 0.5
  kill -0 "$app_pid" 2>/dev/null || { echo "orbenza ended early"; cat "$work/app.log"; exit 1; }
  import -display ":$display" -window root "$work/shot.png" 2>/dev/null || continue
  # The window is centred on the screen: the spiral's red lines mark where the
  # drawing area is; inside their bounding box the picture must be mostly black
  # with the white line through the spiral's axis.
  area=$(convert "$work/shot.png" -fill black +opaque "rgb(255,0,0)" -format "%@" info: 2>/dev/null)
  case "$area" in 0x0*|"") continue ;; esac
  size=${area%%+*}
  pixels=$(( ${size%x*} * ${size#*x} ))
  red=$(count "$area" "rgb(255,0,0)")
  white=$(count "$area" "rgb(255,255,255)")
  black=$(count "$area" "rgb(0,0,0)")
  if [ "$red" -gt 200 ] && [ "$white" -gt 20 ] && [ $((black * 2)) -gt "$pixels" ]; then
    echo "spiral seen in $area: red $red, white $white, black $black pixels"
    if [ -f "$work/config/orbenza/Start.-oz-" ]; then :; else
      echo "start file was not created"; exit 1
    fi
    # The caption the window system shows is the window's own, nothing appended
    # (checked where the X utilities are installed).
    if command -v xprop >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1; then
      window=$(xwininfo -display ":$display" -root -children |
               sed -n 's/^ *\(0x[0-9a-f]*\) "  << Orbenza >>.*/\1/p' | head -n 1)
      caption=$(xprop -display ":$display" -id "${window:-0}" _NET_WM_NAME 2>&1)
      if [ "$caption" != '_NET_WM_NAME(UTF8_STRING) = "  << Orbenza >>"' ]; then
        echo "window caption: $caption"; exit 1
      fi
    fi
    [ -n "$save" ] && import -display ":$display" -window "  << Orbenza >>" "$save"
    exit 0
  fi
done
echo "no spiral on the screen: red ${red:-?}, white ${white:-?}, black ${black:-?}"
cat "$work/app.log"
exit 1
