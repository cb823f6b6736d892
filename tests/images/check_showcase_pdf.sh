#!/usr/bin/env bash
# The showcase's printed list, as the tour left it (runs/image_showcase/printed/Document-1.pdf):
# one letter page titled with the job's document name, with the rule under the headings drawn
# across the page.
#   check_showcase_pdf.sh RUN_FOLDER
set -euo pipefail
pdf="$1/printed/Document-1.pdf"
[ -f "$pdf" ] || { echo "no printed document at $pdf"; exit 1; }
info=$(pdfinfo "$pdf")
echo "$info"
grep -q '^Pages: *1$' <<<"$info" || { echo "not one page"; exit 1; }
grep -q '^Title: *Document$' <<<"$info" || { echo "not titled Document"; exit 1; }
grep -q '^Page size: *612 x 792 pts' <<<"$info" || { echo "not a letter page"; exit 1; }
# The rule at 102 points down (212 dots at 150 dpi, 25 more for the margin), from 36 points in:
# a column of pixels across it holds a dark one, and the paper above the title is white.
column=$(pdftoppm -r 150 -x 300 -y 230 -W 1 -H 16 -gray "$pdf" | tail -c 16 | od -An -tu1)
dark=0
for value in $column; do [ "$value" -lt 96 ] && dark=1; done
[ "$dark" = 1 ] || { echo "no rule under the headings: $column"; exit 1; }
paper=$(pdftoppm -r 150 -x 600 -y 60 -W 1 -H 1 -gray "$pdf" | tail -c 1 | od -An -tu1 | tr -d ' ')
[ "$paper" = 255 ] || { echo "the paper is $paper, not white"; exit 1; }
echo "1 passed, 0 failed"
