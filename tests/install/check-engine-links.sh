#!/usr/bin/env bash
# The command-line engine starts as a command-line tool: it loads Qt Core at most, never Qt's GUI
# module nor, through it, X11, xcb or OpenGL.
set -euo pipefail
program=$1
libraries=$(ldd "$program")
if ! grep -q 'libjpeg' <<<"$libraries"; then
  echo "FAIL: ldd did not list $program's libraries:" >&2
  echo "$libraries" >&2
  exit 1
fi
desktop=$(grep -E 'libQt6(Gui|Widgets|PrintSupport)|libX11|libxcb|libGL|libEGL|libOpenGL|libxkbcommon' <<<"$libraries" || true)
if [ -n "$desktop" ]; then
  echo "FAIL: $program loads desktop libraries:" >&2
  echo "$desktop" >&2
  exit 1
fi
echo "$program loads $(wc -l <<<"$libraries") libraries, none of the desktop's"
