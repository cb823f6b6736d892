#!/usr/bin/env bash
# Printing to a real CUPS queue: a CUPS server of the test's own (its configuration, spool, logs
# and port in a temporary folder, on the loopback interface, so the machine's printing is left
# alone) with a cups-pdf queue writing into the test's folder; a job printed with KW_PRINTER
# naming that queue must arrive there as a PDF with its page. The server is stopped by its
# process id whatever happens.
#   cups_printing_test.sh PRINT_PROGRAM [EMULATOR]
set -euo pipefail
program=$(realpath "$1")
emulator=${2:-}
for tool in cupsd lpadmin lp pdfinfo pdftoppm; do
  command -v "$tool" >/dev/null || { echo "cups_printing_test: $tool is not installed (tools/setup.sh installs it)"; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "cups_printing_test: printer-driver-cups-pdf is not installed"; exit 1; }

work=$(mktemp -d)
server_pid=
# cups-pdf reads the configuration of a queue only from /etc/cups/cups-pdf-QUEUE.conf: the test's
# queue has a name of its own, and its file goes when the test ends.
queue=kwtest$$
queue_conf=/etc/cups/cups-pdf-$queue.conf
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -f "$queue_conf"
  [ -n "${KEEP_CUPS_TEST:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
root="$work/cups"
mkdir -p "$root/ppd" "$root/spool/tmp" "$root/cache" "$root/state" "$root/log" "$work/out" "$work/print"
# The filters run as the user lp: they pass through the folders and write temporary files.
chmod 0755 "$work" "$root" "$root/spool"
chmod 1777 "$root/spool/tmp" "$work/out"
# A free port on the loopback interface.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$root/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
DefaultPolicy open
<Policy open>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
SystemGroup root
CONF
[ -w /etc/cups ] || { echo "cups_printing_test: /etc/cups is not writable (run as root)"; exit 1; }
cat > "$queue_conf" <<CONF
Out $work/out
AnonDirName $work/out
Log $root/log
CONF

cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
server_pid=$!
export CUPS_SERVER=127.0.0.1:$port
for attempt in $(seq 1 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o PageSize=Letter 2>&1 | grep -v deprecated || true
cupsenable "$queue" 2>/dev/null || true
cupsaccept "$queue" 2>/dev/null || true

# The job, printed through KW_PRINTER: lp takes it to the queue.
output=$(cd "$work" && KW_PRINTER=$queue KW_PRINT_FOLDER="$work/print" ${emulator:+"$emulator"} "$program" "Stock list" 2>&1)
echo "$output"
echo "$output" | grep -q 'printed "Stock list" (1 page) on the printer '"$queue"' (lp: request id is '"$queue"'-' ||
  { echo "cups_printing_test: the engine did not hand the job to lp"; exit 1; }
[ -z "$(ls -A "$work/print")" ] || { echo "cups_printing_test: the PDF was left in the print folder"; exit 1; }

# cups-pdf writes the job's PDF into the queue's folder (possibly in a folder of the user).
pdf=
for attempt in $(seq 1 200); do
  pdf=$(find "$work/out" -name '*.pdf' -size +0 | head -n 1)
  [ -n "$pdf" ] && break
  sleep 0.1
done
if [ -z "$pdf" ]; then
  echo "cups_printing_test: no PDF arrived; the server's log:"
  cat "$root/log/error_log" 2>/dev/null || true
  exit 1
fi
sleep 0.5
echo "arrived: $pdf"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || { echo "cups_printing_test: $pages pages, not 1"; exit 1; }
# The box (150..450, 150..300 dots of the printable area, 25 dots in) is black on the paper:
# its middle, at 150 dpi on the letter page of the queue.
pixel=$(pdftoppm -r 150 -x 325 -y 250 -W 1 -H 1 "$pdf" | tail -c 3 | od -An -tu1 | tr -s ' ')
[ "$pixel" = " 0 0 0" ] || { echo "cups_printing_test: the box's pixel is$pixel"; exit 1; }
echo "1 passed, 0 failed"
