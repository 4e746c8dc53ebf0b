#!/usr/bin/env bash
# A CUPS scheduler of the tests' own, in FOLDER, with one PDF queue on the cups-pdf backend;
# the machine's own scheduler and queues are not touched.
#   cups-test-server.sh start FOLDER   the scheduler answers on FOLDER/cups.sock; the queue
#                                      is named R101_Teste and writes into FOLDER/saida
#   cups-test-server.sh stop FOLDER    stops it and removes FOLDER
# cups-pdf runs as root and reads its settings only from /etc/cups/cups-pdf-NAME.conf, NAME
# being its device's name: each folder gets a NAME of its own, removed again by stop.
set -euo pipefail
action=${1:-}
folder=${2:-}
[[ ( "$action" == start || "$action" == stop ) && "$folder" == /* ]] ||
  { echo "usage: cups-test-server.sh start|stop /ABSOLUTE/FOLDER" >&2; exit 2; }

device="r101-$(printf '%s' "$folder" | md5sum | cut -c1-12)"
device_settings="/etc/cups/cups-pdf-$device.conf"

stop() {
  if [ -f "$folder/cupsd.pid" ]; then
    pid=$(cat "$folder/cupsd.pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
  rm -f "$device_settings"
  rm -rf "$folder"
}

if [ "$action" == stop ]; then
  stop
  exit 0
fi

[ "$(id -u)" -eq 0 ] || { echo "the CUPS test server needs root: cups-pdf prints only as root" >&2; exit 1; }
command -v cupsd >/dev/null && [ -x /usr/lib/cups/backend/cups-pdf ] ||
  { echo "cups and printer-driver-cups-pdf are missing: run scripts/install-deps.sh" >&2; exit 1; }
stop
mkdir -p "$folder"/{spool,cache,state,log,ppd,saida,cups-pdf-spool}
# The filters run as the user lp, which must reach the spool.
chmod 755 "$folder"

cat >"$folder/cups-files.conf" <<EOF
ServerRoot $folder
RequestRoot $folder/spool
CacheDir $folder/cache
StateDir $folder/state
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
Printcap $folder/printcap
SystemGroup root
EOF
cat >"$folder/cupsd.conf" <<EOF
Listen $folder/cups.sock
LogLevel info
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
printf 'Out %s\nSpool %s\nLog %s\n' "$folder/saida" "$folder/cups-pdf-spool" "$folder/log" >"$device_settings"

setsid cupsd -f -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" </dev/null >"$folder/log/cupsd.out" 2>&1 &
echo $! >"$folder/cupsd.pid"

export CUPS_SERVER="$folder/cups.sock"
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || { echo "cupsd did not start:" >&2; cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null; exit 1; }
# A scheduler that has just begun to answer may still refuse a new queue for a moment.
add_queue() { lpadmin -p R101_Teste -E -v "cups-pdf:/$device" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null; }
for attempt in $(seq 50); do
  add_queue && break
  [ "$attempt" -lt 50 ] || { echo "cupsd refused the queue R101_Teste:" >&2; cat "$folder/log/error_log" >&2 2>/dev/null; exit 1; }
  sleep 0.1
done
lpadmin -d R101_Teste
lpstat -p R101_Teste >/dev/null
echo "CUPS test server: $CUPS_SERVER, queue R101_Teste, output in $folder/saida"
