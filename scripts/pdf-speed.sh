#!/usr/bin/env bash
# Times three ways of putting the same JPEGs into one durable file, each round running every way
# once in turn, so that whatever else the machine does weighs on all of them alike:
#   quillmere-pdf, one picture a page (it syncs the PDF and its folder itself);
#   a durable copy: cat of the pictures into one file, then a sync of that file and its folder;
#   img2pdf --engine internal, then a sync of its PDF and its folder.
# Prints the median of each in milliseconds and the ratios the README quotes.
#   scripts/pdf-speed.sh QUILLMERE_PDF ROUNDS OUT_FOLDER PICTURE...
# Run it under `taskset -c 0` for the figures on one core.
set -euo pipefail
program=$1 rounds=$2 out=$3
shift 3
command -v img2pdf >/dev/null || { echo "pdf-speed: img2pdf is missing (apt-get install img2pdf)" >&2; exit 2; }
mkdir -p "$out"

ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
durable_copy() { cat "$@" >"$out/copy.bin" && sync "$out/copy.bin" "$out"; }
img2pdf_synced() { img2pdf --engine internal -o "$out/img2pdf.pdf" "$@" && sync "$out/img2pdf.pdf" "$out"; }

quillmere=() copy=() img2pdf=()
for _ in $(seq "$rounds"); do
  quillmere+=("$(ms "$program" -o "$out/quillmere.pdf" "$@")")
  copy+=("$(ms durable_copy "$@")")
  img2pdf+=("$(ms img2pdf_synced "$@")")
done
q=$(printf '%s\n' "${quillmere[@]}" | median)
c=$(printf '%s\n' "${copy[@]}" | median)
i=$(printf '%s\n' "${img2pdf[@]}" | median)
bytes=$(cat "$@" | wc -c)
echo "files=$# bytes=$bytes rounds=$rounds quillmere_pdf_ms=$q durable_copy_ms=$c img2pdf_sync_ms=$i" \
  "ratio_to_copy=$(awk "BEGIN { printf \"%.2f\", $q / $c }")" \
  "img2pdf_over_quillmere=$(awk "BEGIN { printf \"%.2f\", $i / $q }")"
rm -f "$out/quillmere.pdf" "$out/copy.bin" "$out/img2pdf.pdf"
