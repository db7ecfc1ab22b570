#!/usr/bin/env bash
# A job printed from the wizard of the Windows build to a printer of Wine's spooler, which hands
# it to a CUPS server of this check's own (Wine lists CUPS queues as Windows printers): the server
# runs in a temporary folder with a queue made from the tests' photo printer PPD, whose device
# keeps what it is sent; the program (tests/windows/WinePrintingTest.cpp) prints a page of two
# marked pictures and writes, beside them, the PDF of the very page it drew and points where each
# picture's mark must show. The page must arrive whole, as that PDF shows it, with every mark in
# its place: the pictures upright.
#   usage: check-printing.sh WINE_PRINTING_TESTS_EXE
set -euo pipefail
program=$(readlink -f "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${QUILLMERE_WIN_PREFIX:-/opt/quillmere-win}
work=$(mktemp -d)
cupsd_pid=""
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null || true
  WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
winpath() { echo "Z:${1//\//\\}"; }

# The server: its configuration, spool and socket here, never the machine's printers.
cups=$work/cups
mkdir -p "$cups"/{spool,tmp,cache,state,out,bin/backend}
chmod 1777 "$cups/tmp" "$cups/out"
chmod 755 "$work" "$cups"
for sub in filter daemon cgi-bin monitor notifier; do ln -s "/usr/lib/cups/$sub" "$cups/bin/$sub"; done
cat >"$cups/bin/backend/capture" <<EOF
#!/bin/sh
# Keeps what it is sent, one file a job.
if [ \$# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
if [ -n "\$6" ]; then cat "\$6" > $cups/out/job-\$1; else cat > $cups/out/job-\$1; fi
EOF
chmod 755 "$cups/bin/backend/capture"
cat >"$cups/cupsd.conf" <<EOF
Listen $cups/cups.sock
LogLevel warn
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ErrorLog $cups/error_log
AccessLog $cups/access_log
PageLog $cups/page_log
ServerBin $cups/bin
FileDevice Yes
EOF
/usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$cups/cups.sock
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.2; done
lpstat -r >/dev/null 2>&1 || { echo "FAIL: the private CUPS server did not start" >&2; exit 1; }
lpadmin -p Photo -E -v capture:/Photo -P "$source/tests/cups/photo-printer.ppd" -D "Office photo" -L "Room 2" \
  2>/dev/null

# Wine, in a prefix of its own, lists the server's queues as its printers.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$(winpath "$prefix/bin")" QT_PLUGIN_PATH="$(winpath "$prefix/plugins")" QT_QPA_PLATFORM=offscreen
wineboot -i >/dev/null 2>&1 || true
out=$work/out
mkdir -p "$out"
if ! QUILLMERE_TEST_PRINTER=Photo QUILLMERE_TEST_OUT="$(winpath "$out")" wine "$program" >"$work/program.log" 2>&1; then
  tr -d '\r' <"$work/program.log" >&2
  fail "the printing program failed"
fi
grep -q "\[  PASSED  \] 2 tests" "$work/program.log" || fail "the printing program's tests did not all pass"

# What the server received: one job, printed to its end, a page of A4.
for _ in $(seq 150); do
  [ -z "$(lpstat -W not-completed -o Photo 2>/dev/null)" ] && break
  sleep 0.2
done
jobs=("$cups"/out/job-*)
if [ ! -e "${jobs[0]}" ] || [ "${#jobs[@]}" -ne 1 ]; then
  fail "the server received ${#jobs[@]} jobs, not 1"
elif [ ! -s "$out/reference.pdf" ] || [ ! -s "$out/expected.txt" ]; then
  fail "the printing program wrote no page to compare with"
else
  received=${jobs[0]}
  pages=$(pdfinfo "$received" | sed -n 's/^Pages: *//p')
  [ "$pages" = 1 ] || fail "the received job has ${pages:-no} pages, not 1"
  size=$(pdfinfo "$received" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  read -r width height <<<"$size"
  awk -v w="$width" -v h="$height" 'BEGIN { exit !(w > 593 && w < 597 && h > 840 && h < 844) }' ||
    fail "the received page is $size points, not A4"
  # Both at 40 dots per inch, on one canvas: the sheet as printed against the page as drawn.
  pdftoppm -r 40 -singlefile -png "$received" "$work/received"
  pdftoppm -r 40 -singlefile -png "$out/reference.pdf" "$work/reference"
  geometry=$(identify -format '%wx%h' "$work/reference.png")
  convert "$work/received.png" -background white -extent "$geometry" "$work/received.png"
  differing=$(compare -metric AE -fuzz 25% "$work/received.png" "$work/reference.png" null: 2>&1 || true)
  total=$(( ${geometry%x*} * ${geometry#*x} ))
  # The edges of pictures, guides and glyphs may fall a pixel apart; anything missing is far more.
  [ "${differing%%.*}" -le $((total / 100)) ] 2>/dev/null ||
    fail "the received page differs from the page drawn in $differing of $total pixels"
  read -r w h <<<"${geometry/x/ }"
  while read -r fx fy red green blue; do
    x=$(awk -v f="$fx" -v n="$w" 'BEGIN { printf "%d", f * n }')
    y=$(awk -v f="$fy" -v n="$h" 'BEGIN { printf "%d", f * n }')
    pixel=$(convert "$work/received.png" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" \
      -crop "1x1+$x+$y" info:)
    read -r r g b <<<"$pixel"
    near() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le 60 ]; }
    near "$r" "$red" && near "$g" "$green" && near "$b" "$blue" ||
      fail "at $fx, $fy of the sheet the received page shows $r $g $b, not $red $green $blue"
  done <"$out/expected.txt"
  cp "$work/received.png" "${QUILLMERE_PRINTED_PAGE:-/dev/null}" 2>/dev/null || true
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of printing through Wine's spooler failed" >&2
  exit 1
fi
echo "A page printed through Wine's spooler arrived whole, its pictures upright."
