#!/usr/bin/env bash
# Installs the Debian package with apt-get, runs an example application from the installed files
# only (examples/hello compiled against the installed kwapp.h, linked by the installed kwlink,
# run by the installed kwrun, as an engine file and as a Windows executable), and removes it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$("$top/tools/package.sh" | tail -n 1)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "== package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
work=$(mktemp -d)
removed=no
cleanup() {
  rm -rf "$work"
  [ "$removed" = yes ] || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq kwengine >/dev/null
}
trap cleanup EXIT

cd "$work"
export KW_DRIVE_C="$work/drive_c"
gcc -m32 -c -fno-pic -ffreestanding -fno-asynchronous-unwind-tables -fno-stack-protector \
  -fno-optimize-sibling-calls -malign-data=abi -I/usr/include/kwengine "$top/examples/hello/hello.c" -o hello.o
/usr/bin/kwlink --engine /usr/lib/kwengine/kwrun --output hello hello.o
/usr/bin/kwrun ./hello
grep -q "Hello from a compiled application" trace.log

# The development system's form: a Windows executable carrying the application.
printf '101 PICKLE { "PICK", 0L }\n' > locator.rc
i686-w64-mingw32-windres locator.rc -O coff -o locator.res
i686-w64-mingw32-gcc -O1 -ffreestanding -nostdlib -s -mwindows -e _WinMainCRTStartup -o stub.exe \
  "$top/tests/platform/programs/program_stub.c" locator.res
/usr/bin/kwlink --engine stub.exe --output hello.exe hello.o
rm trace.log
/usr/bin/kwrun hello.exe
grep -q "Hello from a compiled application" trace.log
/usr/bin/kwrun --info hello.exe | grep -q "Kind: Windows executable"
man -w kwrun >/dev/null 2>&1 || [ -f /usr/share/man/man1/kwrun.1.gz ]

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq kwengine >/dev/null
removed=yes
[ ! -e /usr/bin/kwrun ] && [ ! -e /usr/lib/kwengine/kwrun ]
echo "== package: installed, ran examples/hello from the installed files, removed"
