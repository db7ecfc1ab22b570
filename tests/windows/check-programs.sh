#!/usr/bin/env bash
# Runs the staged Windows programs under Wine, in a fresh Wine prefix of its own, as a user would:
# quillmere-pdf.exe makes a PDF of generated photos whose image streams are the files byte for byte
# and that qpdf finds sound; quillmere.exe opens a folder in a real window under Xvfb and a window
# manager, shows the pictures' thumbnails (their colours on the screen), and closes cleanly.
#   usage: check-programs.sh STAGE_FOLDER
set -euo pipefail
stage=$(cd "$1" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
winpath() { echo "Z:${1//\//\\}"; }
wineboot -i >/dev/null 2>&1 || true
# Wine draws with fonts of its own and leaves the Fonts folder empty, where Windows has its fonts:
# the machine's own stand in for them, so the captions find a font as they would on Windows.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc \
  "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

# Photos with the look of real ones (plasma, so the JPEG data is not trivial), in the shapes a
# camera makes: baseline 4:2:0, progressive, grey; one name in Greek and Chinese.
photos=$work/Photos
mkdir -p "$photos"
convert -size 1600x1200 -seed 7 plasma:red-blue "$photos/ppm.ppm"
cjpeg -quality 88 -sample 2x2 -outfile "$photos/holiday.jpg" "$photos/ppm.ppm"
cjpeg -quality 85 -progressive -outfile "$photos/πόλη 城市.jpg" "$photos/ppm.ppm"
convert -size 900x1200 -seed 9 plasma:green-yellow -colorspace Gray "$photos/grey.pgm"
cjpeg -quality 90 -grayscale -outfile "$photos/grey.jpg" "$photos/grey.pgm"
rm "$photos"/*.ppm "$photos"/*.pgm

echo "== quillmere-pdf.exe"
out=$work/album.pdf
if ! wine "$stage/quillmere-pdf.exe" -o "$(winpath "$out")" "$(winpath "$photos/holiday.jpg")" \
  "$(winpath "$photos/πόλη 城市.jpg")" "$(winpath "$photos/grey.jpg")" >"$work/pdf.log" 2>&1; then
  fail "quillmere-pdf.exe failed: $(tr -d '\r' <"$work/pdf.log")"
fi
if [ -s "$out" ]; then
  qpdf --check "$out" >/dev/null || fail "qpdf --check refuses the PDF"
  mkdir -p "$work/images"
  pdfimages -j "$out" "$work/images/img"
  i=0
  for photo in holiday.jpg "πόλη 城市.jpg" grey.jpg; do
    extracted=$(printf '%s/images/img-%03d.jpg' "$work" "$i")
    cmp -s "$photos/$photo" "$extracted" || fail "image $i of the PDF is not $photo byte for byte"
    i=$((i + 1))
  done
  pages=$(qpdf --show-npages "$out")
  [ "$pages" = 3 ] || fail "the PDF has $pages pages, not 3"
else
  fail "quillmere-pdf.exe wrote no PDF"
fi

# Paths typed the Windows way: a contact sheet names each picture by its file name alone, and a
# pattern that cmd hands over as typed gives the files it matches.
sheet=$work/sheet.pdf
if wine cmd /c "cd /d $(winpath "$photos") && $(winpath "$stage/quillmere-pdf.exe") --layout contact -o $(winpath "$sheet") *.jpg" \
  >"$work/sheet.log" 2>&1; then
  names=$(pdftotext "$sheet" - | tr -d '\r')
  for photo in holiday.jpg "πόλη 城市.jpg" grey.jpg; do
    grep -qF "$photo" <<<"$names" || fail "the contact sheet does not name $photo (it says: $names)"
  done
  if grep -q 'Z:' <<<"$names"; then fail "the contact sheet names the pictures by their whole path: $names"; fi
else
  fail "quillmere-pdf.exe *.jpg in cmd failed: $(tr -d '\r' <"$work/sheet.log")"
fi

echo "== quillmere.exe in a window"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
# Three solid colours, so their thumbnails can be told on the screen.
grid="$work/Εικόνες 写真"
mkdir -p "$grid"
for colour in red:ff0000 lime:00ff00 blue:0000ff; do
  convert -size 640x480 "xc:#${colour#*:}" "$grid/${colour%:*}.jpg"
done
wine "$stage/quillmere.exe" "$(winpath "$grid")" >"$work/window.log" 2>&1 &
window_pid=$!
pids+=("$window_pid")
shown=""
for _ in $(seq 120); do
  sleep 0.5
  xdotool search --name "Quillmere" >/dev/null 2>&1 || continue
  import -window root "$work/screen.png" 2>/dev/null || continue
  # Thumbnails are small and darkened a little: count the pixels near each pure colour.
  counts=""
  for colour in "#ff0000" "#00ff00" "#0000ff"; do
    counts+="$(convert "$work/screen.png" -alpha off -fuzz 20% -fill black +opaque "$colour" -fill white -opaque "$colour" \
      -colorspace Gray -format "%[fx:round(mean*w*h)] " info:)"
  done
  read -r red green blue <<<"$counts"
  if [ "$red" -gt 500 ] && [ "$green" -gt 500 ] && [ "$blue" -gt 500 ]; then
    shown=yes
    break
  fi
done
[ -n "$shown" ] || fail "the window did not show the three thumbnails (red, green, blue pixels: ${counts:-none})"
cp "$work/screen.png" "${QUILLMERE_SCREENSHOT:-/dev/null}" 2>/dev/null || true
window=$(xdotool search --name "Quillmere" | head -n 1 || true)
if [ -n "$window" ]; then
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || xdotool windowclose "$window"
fi
status=""
for _ in $(seq 60); do
  if ! kill -0 "$window_pid" 2>/dev/null; then
    wait "$window_pid" && status=0 || status=$?
    break
  fi
  sleep 0.5
done
[ "$status" = 0 ] || fail "quillmere.exe did not close cleanly (status ${status:-still running})"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of the Windows programs failed" >&2
  exit 1
fi
echo "The Windows programs work under Wine."
