#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a fresh prefix of its own: a silent installation per
# user, then one for all users (/ALLUSERS), each installed twice (the second time over the first)
# and then uninstalled silently by the command its Add/Remove Programs entry names.
# Installed: the files of the zip beside the installer, byte for byte, and the uninstaller; each
# program's icon, manifest and version information; quillmere-pdf.exe running from the folder with
# nothing but its own DLLs; the Start-menu link; the "Open with" entries for .jpg and .jpeg; the
# Add/Remove Programs entry, in that mode's registry hive only.
# Uninstalled: all of that gone, the files a user put in the folder still there, and the registry's
# file types and uninstall entries exactly as before the installation.
#   usage: check-installer.sh DIST_DIR
#   DIST_DIR holds quillmere-<version>-windows-x64.zip and quillmere-<version>-windows-x64-setup.exe.
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIST_DIR" >&2; exit 2; }
dist=$(cd "$1" && pwd) || exit 2

missing=()
for tool in wine wineboot wineserver winepath unzip wrestool icotool iconv strings x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: missing tools: ${missing[*]} (scripts/install-deps.sh --windows)" >&2
  exit 2
fi

shopt -s nullglob
zips=("$dist"/quillmere-*-windows-x64.zip)
setups=("$dist"/quillmere-*-windows-x64-setup.exe)
shopt -u nullglob
if [ ${#zips[@]} -ne 1 ] || [ ${#setups[@]} -ne 1 ]; then
  echo "FAIL: $dist must hold one quillmere-<version>-windows-x64.zip and one ...-setup.exe" >&2
  exit 2
fi
zip=${zips[0]}
setup=${setups[0]}
version=$(basename "$zip")
version=${version#quillmere-}
version=${version%-windows-x64.zip}

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all HOME=$work/home
# No Mono or Gecko downloads, and no menu entries or file types exported to the desktop around Wine.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
log=$work/wine.log

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

win() { wine "$@" 2>>"$log"; }
unix_path() { winepath -u "$1" 2>>"$log"; }
env_of() { win cmd /c echo "%$1%" | tr -d '\r'; }
key_exists() { win reg query "$1" >/dev/null; }
# A value's data as `reg query` shows it; "" names the default value.
value_of() {
  local line
  if [ -z "$2" ]; then
    line=$(win reg query "$1" /ve | grep -F '    (Default)    ')
  else
    line=$(win reg query "$1" /v "$2" | grep -F "    $2    ")
  fi
  [ -n "$line" ] || return 1
  printf '%s' "$line" | tr -d '\r' | awk -F'    ' '{ print $4 }'
}
expect_value() { # KEY NAME EXPECTED
  local actual
  if ! actual=$(value_of "$1" "$2"); then
    fail "$1 has no value ${2:-(default)}"
  elif [ "$actual" != "$3" ]; then
    fail "$1 ${2:-(default)} is '$actual', not '$3'"
  fi
}

# The file types and uninstall entries of both hives, as text.
snapshot() {
  local key
  for key in 'HKCU\Software\Classes' 'HKLM\Software\Classes' \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    echo "== $key"
    rm -f "$work/export.reg"
    if win reg export "$key" 'Z:'"${work//\//\\}"'\export.reg' /y >/dev/null; then
      iconv -f UTF-16LE -t UTF-8 "$work/export.reg" | tr -d '\r'
    else
      echo "(no such key)"
    fi
  done
}

if ! wineboot -i >/dev/null 2>>"$log"; then
  echo "FAIL: Wine could not make a prefix" >&2
  exit 1
fi
wineserver -w

unzip -q "$zip" -d "$work/zip" || { echo "FAIL: $zip does not unpack" >&2; exit 1; }
(cd "$work/zip" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/staged.txt"
{ cat "$work/staged.txt"; echo uninstall.exe; } | LC_ALL=C sort >"$work/installed.txt"

# The programs' own resources and subsystems, in the zip (the installed copies are compared with
# its files).
check_resources() {
  local program exe info pair field expected sizes subsystem
  for program in quillmere quillmere-viewer quillmere-pdf; do
    exe=$work/zip/$program.exe
    if [ ! -f "$exe" ]; then
      fail "the zip holds no $program.exe"
      continue
    fi
    info=$(wrestool -x --raw --type=16 "$exe" 2>/dev/null | strings -e l -n 3)
    for pair in "OriginalFilename=$program.exe" "ProductVersion=$version" "CompanyName=Quillmere"; do
      field=${pair%%=*} expected=${pair#*=}
      [ "$(grep -A1 -x "$field" <<<"$info" | sed -n 2p)" = "$expected" ] ||
        fail "$program.exe: version information $field is not $expected"
    done
    grep -q 'PerMonitorV2' <(wrestool -x --raw --type=24 "$exe" 2>/dev/null) ||
      fail "$program.exe carries no manifest asking for per-monitor DPI awareness"
    grep -q '>UTF-8</activeCodePage>' <(wrestool -x --raw --type=24 "$exe" 2>/dev/null) ||
      fail "$program.exe carries no manifest asking for the UTF-8 code page"
    wrestool -x --type=14 "$exe" >"$work/icon.ico" 2>/dev/null
    sizes=$(icotool -l "$work/icon.ico" 2>/dev/null |
      sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
    [ "$sizes" = "16 32 48 256 " ] || fail "$program.exe: its icon has sizes '${sizes}', not 16 32 48 256"
    # The window programs start without a console; quillmere-pdf runs in one.
    expected="Windows GUI"
    [ "$program" = quillmere-pdf ] && expected="Windows CUI"
    subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" |
      sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*(\(.*\))$/\1/p')
    [ "$subsystem" = "$expected" ] || fail "$program.exe is a '$subsystem' program, not '$expected'"
  done
}

check_mode() { # per-user | all-users
  local mode=$1 hive other folder menu setup_args
  if [ "$mode" = per-user ]; then
    hive=HKCU other=HKLM setup_args=(/S)
    folder="$(env_of LOCALAPPDATA)\\Programs\\Quillmere"
    menu="$(env_of APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
    # The user's own choices for .jpg, which must outlast the uninstallation.
    win reg add 'HKCU\Software\Classes\.jpg' /ve /d jpegfile /f >/dev/null
    win reg add 'HKCU\Software\Classes\.jpg\OpenWithProgids' /v Other.Viewer /d "" /f >/dev/null
  else
    hive=HKLM other=HKCU setup_args=(/S /ALLUSERS)
    folder="$(env_of ProgramFiles)\\Quillmere"
    menu="$(env_of ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
  fi
  local uninstall_key="$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmere"
  local application_key="$hive\\Software\\Classes\\Applications\\quillmere.exe"
  local progid_key="$hive\\Software\\Classes\\Quillmere.JPEG"
  local command="\"$folder\\quillmere.exe\" \"%1\""
  echo "-- $mode: $folder"
  snapshot >"$work/before.txt"

  local round
  for round in first again; do
    win "$setup" "${setup_args[@]}"
    local status=$?
    wineserver -w
    [ $status -eq 0 ] || fail "$mode: the $round installation exited with $status"
  done

  local dir
  dir=$(unix_path "$folder")
  if [ -z "$dir" ] || [ ! -d "$dir" ]; then
    fail "$mode: nothing was installed in $folder"
    return
  fi
  (cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/found.txt"
  if ! cmp -s "$work/installed.txt" "$work/found.txt"; then
    fail "$mode: the installed files are not the zip's files and uninstall.exe:"
    diff "$work/installed.txt" "$work/found.txt" | sed -n '1,20p' >&2
  fi
  local f
  while IFS= read -r f; do
    [ -f "$dir/$f" ] && ! cmp -s "$work/zip/$f" "$dir/$f" && fail "$mode: $f differs from the zip's"
  done <"$work/staged.txt"
  if [ -f "$dir/quillmere-pdf.exe" ]; then
    local shown
    shown=$(cd "$work" && win "$dir/quillmere-pdf.exe" --version | tr -d '\r')
    [ "$shown" = "quillmere-pdf $version" ] ||
      fail "$mode: the installed quillmere-pdf.exe --version shows '$shown' (a DLL missing from the folder?)"
  fi

  local link
  link=$(unix_path "$menu\\Quillmere.lnk")
  if [ ! -f "$link" ]; then
    fail "$mode: no Start-menu link $menu\\Quillmere.lnk"
  elif ! strings -a "$link" | grep -qixF "$folder\\quillmere.exe"; then
    fail "$mode: the Start-menu link does not point at $folder\\quillmere.exe"
  fi

  expect_value "$uninstall_key" DisplayName Quillmere
  expect_value "$uninstall_key" DisplayVersion "$version"
  expect_value "$uninstall_key" Publisher Quillmere
  expect_value "$uninstall_key" InstallLocation "$folder"
  expect_value "$uninstall_key" UninstallString "\"$folder\\uninstall.exe\""
  expect_value "$uninstall_key" QuietUninstallString "\"$folder\\uninstall.exe\" /S"
  key_exists "$other\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmere" &&
    fail "$mode: an uninstall entry was written in $other too"
  expect_value "$application_key\\shell\\open\\command" "" "$command"
  expect_value "$application_key\\SupportedTypes" .jpg ""
  expect_value "$application_key\\SupportedTypes" .jpeg ""
  expect_value "$progid_key\\shell\\open\\command" "" "$command"
  local extension
  for extension in .jpg .jpeg; do
    value_of "$hive\\Software\\Classes\\$extension\\OpenWithProgids" Quillmere.JPEG >/dev/null ||
      fail "$mode: $extension\\OpenWithProgids does not name Quillmere.JPEG"
    key_exists "$hive\\Software\\Classes\\$extension\\OpenWithList\\quillmere.exe" ||
      fail "$mode: $extension\\OpenWithList has no quillmere.exe"
  done

  # The user's own files: one beside the programs, one in a folder the installer made.
  local own_folder
  own_folder=$(head -n 1 <(grep / "$work/staged.txt") | cut -d/ -f1)
  echo "my notes" >"$dir/notes.txt"
  [ -n "$own_folder" ] && echo "mine" >"$dir/$own_folder/mine.txt"

  local quiet uninstaller
  quiet=$(value_of "$uninstall_key" QuietUninstallString)
  uninstaller=$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$quiet")
  if [ -z "$uninstaller" ]; then
    fail "$mode: no quiet uninstall command to run ('$quiet')"
    return
  fi
  win "$uninstaller" /S
  local status=$?
  # The uninstaller runs on from a copy of itself in the temporary folder.
  wineserver -w
  [ $status -eq 0 ] || fail "$mode: the uninstaller exited with $status"

  while IFS= read -r f; do
    [ -e "$dir/$f" ] && fail "$mode: $f is still installed"
  done <"$work/installed.txt"
  if [ ! -f "$dir/notes.txt" ]; then
    fail "$mode: the uninstaller removed the user's notes.txt"
  elif [ -n "$own_folder" ]; then
    [ -f "$dir/$own_folder/mine.txt" ] || fail "$mode: the uninstaller removed the user's $own_folder/mine.txt"
    local left
    left=$(cd "$dir" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
    [ "$left" = "$own_folder $own_folder/mine.txt notes.txt " ] ||
      fail "$mode: the folder holds '$left' after uninstalling, not just the user's files"
  fi
  [ -e "$link" ] && fail "$mode: the Start-menu link is still there"
  snapshot >"$work/after.txt"
  if ! cmp -s "$work/before.txt" "$work/after.txt"; then
    fail "$mode: the registry differs from before the installation:"
    diff "$work/before.txt" "$work/after.txt" | sed -n '1,30p' >&2
  fi
  rm -rf "$dir"
}

check_resources
check_mode per-user
check_mode all-users

if [ $failures -gt 0 ]; then
  echo "check-installer: $failures failure(s); Wine's messages are in the log below" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
echo "check-installer: $(basename "$setup") installs and uninstalls cleanly, per user and for all users"
