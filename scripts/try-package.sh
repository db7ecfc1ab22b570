#!/usr/bin/env bash
# Tries the Debian package as a user meets it: a fresh Debian 12 root made by debootstrap, the
# package installed there by apt with whatever it depends on, then the program started from its menu
# entry's command, the way a file manager's "Open with" starts it, in a virtual X screen, and
# quillmere-pdf run on the same pictures. Leaves a screenshot and the PDF in the root's folder.
# Needs root (for debootstrap and chroot) and Debian's package mirror.
# Usage: scripts/try-package.sh [FOLDER]   (default: build-fresh-root; the base system is kept there)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "try-package.sh needs root (debootstrap, chroot)" >&2; exit 2; }
deb=$(ls -t dist/quillmere_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no package in dist/: run scripts/package.sh first" >&2; exit 2; }
for tool in debootstrap Xvfb xdotool import convert qpdf; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
base=$(realpath -m "${1:-build-fresh-root}")
pristine=$base/pristine
root=$base/try
if [ ! -x "$pristine/bin/bash" ]; then
  rm -rf "$pristine"
  debootstrap --variant=minbase bookworm "$pristine" http://deb.debian.org/debian
fi
rm -rf "$root"
cp -a "$pristine" "$root"

mounted=()
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.5
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
for dir in proc sys dev dev/pts tmp/.X11-unix; do
  mkdir -p "$root/$dir" "/$dir"
  mount --bind "/$dir" "$root/$dir"
  mounted+=("$root/$dir")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/quillmere.deb"
chroot "$root" sh -c 'export DEBIAN_FRONTEND=noninteractive; apt-get update -q && apt-get install -y -q /tmp/quillmere.deb'

# A user with a few pictures in a folder whose name has spaces.
chroot "$root" useradd -m anna
pictures="/home/anna/Pictures/Trip to the sea"
mkdir -p "$root$pictures"
convert -size 1200x800 gradient:'#1e88e5'-'#bbdefb' -quality 90 "$root$pictures/Sky.jpg"
convert -size 800x1200 gradient:'#ff7043'-'#ffe0b2' -quality 90 "$root$pictures/Sunset.jpg"
convert -size 1200x800 plasma:'#2e7d32'-'#c5e1a5' -quality 90 "$root$pictures/Meadow.jpg"
chroot "$root" chown -R anna:anna /home/anna

display=:$((80 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The menu entry's command with %F replaced by the chosen pictures, one argument each.
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.quillmere.Quillmere.desktop")
echo "menu entry command: $command"
program=${command%% *}
chroot "$root" su - anna -c "DISPLAY=$display $program '$pictures/Sunset.jpg' '$pictures/Sky.jpg'" \
  >"$base/quillmere.log" 2>&1 &
pids+=($!)
window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Quillmere$' | head -1)
[ -n "$window" ] || { echo "the installed program showed no window" >&2; cat "$base/quillmere.log" >&2; exit 1; }
sleep 3
DISPLAY=$display import -window root "$base/screenshot.png"
echo "window up; screenshot: $base/screenshot.png"

chroot "$root" su - anna -c "quillmere-pdf --layout 10x15 -o /tmp/trip.pdf '$pictures'/*.jpg"
qpdf --check "$root/tmp/trip.pdf" >/dev/null
cp "$root/tmp/trip.pdf" "$base/trip.pdf"
echo "quillmere-pdf wrote $base/trip.pdf; qpdf --check passes"
chroot "$root" sh -c 'test -s /usr/share/man/man1/quillmere-pdf.1.gz && test -s /usr/share/quillmere/help/index.html'
echo "manual pages and help page in place"
