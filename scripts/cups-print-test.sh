#!/usr/bin/env bash
# Prints the default cover on a real CUPS queue and checks the PDF that cups-pdf writes.
# Usage: scripts/cups-print-test.sh BUILD_DIR
#
# Never uses the machine's own printers: it starts a private cupsd with its configuration, spool
# and output under a temporary folder, adds a cups-pdf queue there, runs the test program against
# it (CUPS_SERVER) and stops the daemon at the end. cups-pdf must run as root, so this needs root
# or sudo; without either it reports a skip (77). cups and printer-driver-cups-pdf are installed
# when missing.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
cd "$(dirname "$0")/.."

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
    else
        echo "cups-print-test: needs root (cups-pdf runs as root only); skipped"
        exit 77
    fi
fi

missing=()
for p in cups printer-driver-cups-pdf poppler-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || { echo "cups-print-test: $ppd is missing"; exit 1; }

root=$(mktemp -d /tmp/ravelund-cups.XXXXXX)
chmod 755 "$root"
pid=""
stop() {
    if [ -n "$pid" ]; then
        "${as_root[@]}" kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    "${as_root[@]}" rm -rf "$root"
    [ -n "${instance_conf:-}" ] && "${as_root[@]}" rm -f "$instance_conf"
    true
}
trap stop EXIT

mkdir -p "$root"/{etc/ppd,spool,tmp,cache,state,log,out,cpspool}
socket=$root/cups.sock
cat >"$root/etc/cupsd.conf" <<EOF
Listen $socket
Browsing Off
WebInterface No
LogLevel ${CUPS_LOG_LEVEL:-warn}
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$root/etc/cups-files.conf" <<EOF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
EOF
# cups-pdf reads the configuration of the instance its device URI names from /etc/cups only: this
# run's own instance writes its PDFs and its log into the private folder, not into anyone's home
# or /var; its configuration goes when the run ends.
queue=RavelundTest
instance=ravelund-test-$$
instance_conf=/etc/cups/cups-pdf-$instance.conf
"${as_root[@]}" tee "$instance_conf" >/dev/null <<EOF
Out $root/out
AnonDirName $root/out
Spool $root/cpspool
Log $root/log
EOF
"${as_root[@]}" chown -R root:lp "$root"/{spool,tmp,cache,state} 2>/dev/null || true
chmod 710 "$root/spool"
chmod 1770 "$root/tmp"
chmod 777 "$root/out"

"${as_root[@]}" /usr/sbin/cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" &
pid=$!
for _ in $(seq 50); do
    [ -S "$socket" ] && break
    sleep 0.2
done
[ -S "$socket" ] || { echo "cups-print-test: the private cupsd did not start"; cat "$root/log/error_log" 2>/dev/null; exit 1; }

lpadmin -h "$socket" -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" -o media-default=A4
export CUPS_SERVER=$socket RAVELUND_TEST_QUEUE=$queue RAVELUND_TEST_PDF_DIR=$root/out
export QT_QPA_PLATFORM=offscreen RAVELUND_DATA_DIR=$PWD/data RAVELUND_BUILD_DIR=$build
if ! "$build/tests/cups_print"; then
    echo "--- cupsd error log"
    cat "$root/log/error_log" 2>/dev/null || true
    exit 1
fi
