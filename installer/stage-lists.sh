#!/usr/bin/env bash
# Writes the installer's two file lists from a staging folder, as NSIS commands: INSTALL_NSH puts
# every staged file into $INSTDIR under its own relative path (and defines STAGE_SIZE_KB, the
# files' total size), UNINSTALL_NSH deletes exactly those files and then each folder they made,
# deepest first, so that whatever else the user keeps there stays. quillmere.nsi runs it while it
# compiles.
#   usage: stage-lists.sh STAGE INSTALL_NSH UNINSTALL_NSH
# shellcheck disable=SC2016  # $INSTDIR in the lists is NSIS's, written as it stands
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 STAGE INSTALL_NSH UNINSTALL_NSH" >&2; exit 2; }
stage=$(cd "$1" && pwd) || { echo "stage-lists.sh: no staging folder $1" >&2; exit 2; }
install_nsh=$2
uninstall_nsh=$3

cd "$stage"
mapfile -d '' files < <(find . -mindepth 1 ! -type d -print0 | LC_ALL=C sort -z)
[ ${#files[@]} -gt 0 ] || { echo "stage-lists.sh: $stage holds no files" >&2; exit 1; }

bad=0
for f in "${files[@]}"; do
  if [ ! -f "$f" ] || [ -L "$f" ]; then
    echo "stage-lists.sh: $f is not a regular file" >&2; bad=1
  elif [[ $f =~ [\\:*?\"\<\>|] ]]; then
    echo "stage-lists.sh: $f has a character Windows refuses in a name" >&2; bad=1
  fi
done
# Windows names ignore letter case: two such files would overwrite each other.
clashes=$(printf '%s\n' "${files[@]}" | sort -f | uniq -di)
if [ -n "$clashes" ]; then
  echo "stage-lists.sh: names that differ only in letter case: $clashes" >&2; bad=1
fi
[ $bad -eq 0 ] || exit 1

# A relative path as NSIS text under $INSTDIR: backslashes, and $ doubled so NSIS takes it literally.
windows_path() {
  local p=${1#./}
  p=${p//\$/\$\$}
  printf '%s' "${p//\//\\}"
}

bytes=0
{
  current=""
  for f in "${files[@]}"; do
    dir=$(dirname "$f")
    if [ "$dir" != "$current" ]; then
      if [ "$dir" = . ]; then
        printf 'SetOutPath "$INSTDIR"\n'
      else
        printf 'SetOutPath "$INSTDIR\\%s"\n' "$(windows_path "$dir")"
      fi
      current=$dir
    fi
    source_path=$stage/${f#./}
    printf 'File "%s"\n' "$source_path"
    bytes=$((bytes + $(stat -c %s "$f")))
  done
  printf '!define STAGE_SIZE_KB %d\n' $(((bytes + 1023) / 1024))
} >"$install_nsh"

{
  for f in "${files[@]}"; do
    printf 'Delete "$INSTDIR\\%s"\n' "$(windows_path "$f")"
  done
  # Every folder on the way to a file, the deepest first; RMDir leaves any that still hold something.
  for f in "${files[@]}"; do
    dir=$(dirname "$f")
    while [ "$dir" != . ]; do
      printf '%s\n' "$dir"
      dir=$(dirname "$dir")
    done
  done | sort -u | awk -F/ '{ print NF "\t" $0 }' | sort -k1,1nr -k2 | cut -f2- |
    while IFS= read -r dir; do
      printf 'RMDir "$INSTDIR\\%s"\n' "$(windows_path "$dir")"
    done
} >"$uninstall_nsh"
