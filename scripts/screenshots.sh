#!/usr/bin/env bash
# Takes the README's pictures: starts Quillmere in a virtual X screen on a folder of generated
# photos, selects pictures in the grid with the list filled from the command line, walks the photo
# printing wizard through a photo printer's own papers (a CUPS server of the script's own) to its
# layout page, lets it write the PDF and renders that PDF's first page.
# The pictures land in docs/screenshots/. QUILLMERE_BUILD names a build folder to use as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --screenshots
build=${QUILLMERE_BUILD:-build}
if [ -z "${QUILLMERE_BUILD:-}" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
  cmake --build build --target quillmere quillmere-viewer
fi
out=$PWD/docs/screenshots
mkdir -p "$out"

work=$(mktemp -d /tmp/quillmere-screenshots.XXXXXX)
chmod 755 "$work" # the print server's helpers run as its own user
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.5
  rm -rf "$work"
}
trap cleanup EXIT

# hills WIDTH HEIGHT SEED BASE AMPLITUDE: a skyline of rolling hills for ImageMagick's -draw.
hills() {
  awk -v w="$1" -v h="$2" -v s="$3" -v base="$4" -v amp="$5" 'BEGIN {
    printf "polygon 0,%d", h
    for (x = 0; x <= w; x += w / 64) {
      t = x / w * 6.283
      printf " %d,%d", x, base + amp * (sin(t * 1.3 + s) + 0.45 * sin(t * 3.1 + 2 * s) + 0.2 * sin(t * 7.7 + s))
    }
    printf " %d,%d", w, h
  }'
}
# photo NAME WIDTH HEIGHT SEED SKY_TOP SKY_BOTTOM FAR_HILLS NEAR_HILLS SUN
photo() {
  local w=$2 h=$3 seed=$4
  local sx=$((w * (seed % 5 + 2) / 8)) sy=$((h * 3 / 10)) r=$((h / 14))
  convert -size "${w}x${h}" "gradient:$5-$6" \
    -fill "$9" -draw "circle $sx,$sy $((sx + r)),$sy" \
    -fill "$7" -draw "$(hills "$w" "$h" "$seed" $((h * 55 / 100)) $((h / 14)))" \
    -fill "$8" -draw "$(hills "$w" "$h" $((seed * 7 + 1)) $((h * 72 / 100)) $((h / 12)))" \
    -seed "$seed" -attenuate 0.25 +noise Gaussian -quality 88 "$photos/$1.jpg"
}
photos="$work/Summer in the hills"
mkdir -p "$photos"
photo "Alpine morning" 2400 1600 3 '#2d6fb8' '#bfe1ff' '#6d8fa3' '#2e6b3a' '#ffe082'
photo "Canyon sunset" 1600 2400 7 '#e8701a' '#ffe0b2' '#8d6e63' '#3e2723' '#fff59d'
photo "Lavender fields" 2400 1600 11 '#7e57c2' '#f3e5f5' '#9575cd' '#4a148c' '#fffde7'
photo "Misty ridge" 2400 1600 5 '#78909c' '#eceff1' '#b0bec5' '#546e7a' '#ffffff'
photo "Dunes at noon" 2400 1600 2 '#0288d1' '#b3e5fc' '#ffcc80' '#e65100' '#fff9c4'
photo "Pine valley" 1600 2400 9 '#1565c0' '#e3f2fd' '#81c784' '#1b5e20' '#ffeb3b'
photo "Harvest hills" 2400 1600 4 '#4fc3f7' '#e1f5fe' '#dce775' '#827717' '#ffd54f'
photo "Evening glow" 2400 1600 13 '#ad1457' '#ffcc80' '#6a1b9a' '#311b92' '#ffe0b2'
photo "Glacier lake" 2400 1600 6 '#0277bd' '#e1f5fe' '#e0f7fa' '#00838f' '#fffde7'
photo "Autumn slopes" 1600 2400 8 '#5c6bc0' '#e8eaf6' '#ffb74d' '#bf360c' '#fff8e1'
photo "Blue hour" 2400 1600 12 '#1a237e' '#7986cb' '#3949ab' '#0d1442' '#e8eaf6'
photo "Green meadow" 2400 1600 10 '#29b6f6' '#e1f5fe' '#aed581' '#33691e' '#ffee58'

# A print server of our own with one photo printer, which takes A4, Letter and 4 x 6 in (also
# borderless); nothing it is sent is printed.
cups=$work/cups
mkdir -p "$cups"/{spool,tmp,cache,state,bin/backend}
chmod 1777 "$cups/tmp"
for sub in filter daemon cgi-bin monitor notifier; do ln -s "/usr/lib/cups/$sub" "$cups/bin/$sub"; done
printf '#!/bin/sh\n[ $# -eq 0 ] && echo "direct discard \\"Unknown\\" \\"Discard\\""\nexit 0\n' >"$cups/bin/backend/discard"
chmod 755 "$cups/bin/backend/discard" "$cups"
printf 'Listen %s/cups.sock\nLogLevel warn\nBrowsing No\nWebInterface No\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n' \
  "$cups" >"$cups/cupsd.conf"
printf 'ServerRoot %s\nRequestRoot %s/spool\nTempDir %s/tmp\nCacheDir %s/cache\nStateDir %s/state\nErrorLog %s/error_log\nServerBin %s/bin\n' \
  "$cups" "$cups" "$cups" "$cups" "$cups" "$cups" "$cups" >"$cups/cups-files.conf"
/usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
pids+=($!)
export CUPS_SERVER=$cups/cups.sock
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpadmin -p Photo -E -v discard:/ -P tests/cups/photo-printer.ppd -D "Photo printer" -L "Living room"

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The wizard starts on 10 x 15 cm prints on A4 and writes its PDF with the built-in printer.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/Quillmere"
printf '[wizard]\nlayout=10x15\npaper=A4\nlandscape=false\nprinter=Quillmere PDF\n' >"$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"

# Four pictures go into the list from the command line, as "Open with" passes them.
"./$build/quillmere" "$photos/Alpine morning.jpg" "$photos/Glacier lake.jpg" "$photos/Canyon sunset.jpg" \
  "$photos/Evening glow.jpg" >"$work/quillmere.log" 2>&1 &
pids+=($!)
main=$(xdotool search --sync --onlyvisible --name '^Quillmere$' | head -1)
xdotool windowsize "$main" 960 740 windowmove "$main" 160 40
sleep 3

# A click at a point inside a window, with a key held when one is given.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  if [ -n "${4:-}" ]; then xdotool keydown "$4" click 1 keyup "$4"; else xdotool click 1; fi
  sleep 0.3
}
# Green meadow, Harvest hills and Lavender fields: the second row's last three cells.
click_at "$main" 472 300
click_at "$main" 661 300 ctrl
click_at "$main" 850 300 ctrl
xdotool mousemove --window "$main" 700 560
sleep 0.5
import -frame -window "$main" "$out/main-window.png"

xdotool key alt+c
wizard=$(xdotool search --sync --onlyvisible --name '^Photo Printing Wizard$' | head -1)
sleep 2
# The tip over Convert closes on a click; it sits above and to the left of the button.
click_at "$main" 815 627
xdotool windowfocus "$wizard"
sleep 0.5
xdotool key Return # to the printer and paper
sleep 2
# The photo printer and the papers it takes, as its printer says.
xdotool key Down
sleep 2
xdotool key Tab alt+Down
sleep 1
# The open list is a window of its own: the screen is taken where the wizard stands.
geometry() { xwininfo -id "$wizard" | awk -v key="$1" '$0 ~ key { print $NF }'; }
import -window root -crop "$(geometry Width:)x$(geometry Height:)+$(geometry 'Absolute upper-left X:')+$(geometry 'Absolute upper-left Y:')" \
  +repage "$out/wizard-printer.png"
xdotool key Escape # the list of papers closes
sleep 0.3
# The built-in printer writes the PDF; the layout page shows 10 x 15 cm prints of every picture.
xdotool key shift+Tab Home
sleep 1
xdotool key Return # to the layout, whose preview is drawn from the thumbnails
sleep 3
import -frame -window "$wizard" "$out/wizard-layout.png"

xdotool key Return # to printing, which asks where to save
xdotool search --sync --onlyvisible --name '^Save the PDF$' >/dev/null
sleep 0.5
xdotool key Return # the suggested name: the folder's own, in the folder
pdf="$photos/Summer in the hills.pdf"
for _ in $(seq 100); do [ -s "$pdf" ] && break; sleep 0.2; done
sleep 1
qpdf --check "$pdf" >/dev/null
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$work/page"
convert "$work/page.png" -bordercolor '#9e9e9e' -border 1 "$out/pdf-page.png"
ls -l "$out"
