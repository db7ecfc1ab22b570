#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop expects there: every file,
# icons of the right sizes, a menu entry and metainfo that validate, manual pages that format without
# warnings, and an installed program that runs.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
id=org.quillmere.Quillmere
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=(
  bin/quillmere bin/quillmere-viewer bin/quillmere-pdf
  share/quillmere/help/index.html
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/quillmere.1.gz share/man/man1/quillmere-pdf.1.gz share/man/man1/quillmere-viewer.1.gz
)
for size in 16 32 48 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [ -s "$root/$f" ] || fail "$f is missing or empty"
done
for program in quillmere quillmere-viewer quillmere-pdf; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 32 48 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || continue
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not an SVG"

desktop=$root/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "appstreamcli refused the metainfo"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/bin/$exec_program" ] || fail "the menu entry starts '$exec_program', which is not installed"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the installed icon"
grep -qx 'Categories=Graphics;Photography;Qt;' "$desktop" || fail "the menu entry's categories differ"
grep -qx 'MimeType=image/jpeg;' "$desktop" || fail "the menu entry does not open JPEG pictures"
grep -q '^Exec=quillmere %F$' "$desktop" || fail "the menu entry does not pass the chosen files and folders"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch the menu entry"

for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1) || fail "$(basename "$page") does not format"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

"$root/bin/quillmere-pdf" --help | grep -q '^Usage: quillmere-pdf' || fail "the installed quillmere-pdf does not run"

[ "$failures" -eq 0 ] && echo "installation complete: ${#expected[@]} files"
exit $((failures > 0))
