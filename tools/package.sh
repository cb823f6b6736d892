#!/usr/bin/env bash
# Builds the Debian package build/kwengine_<version>_amd64.deb: the kwrun launcher and kwlink
# (native programs) in /usr/bin, the 32-bit engine, stripped, in /usr/lib/kwengine, kwapp.h and
# kwapp.inc in /usr/include/kwengine, the manual pages and the README.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" product kwrun native_tools
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$top/build/product/CMakeCache.txt")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

install -D -m 755 "$top/build/product/native/kwrun" "$stage/usr/bin/kwrun"
install -D -m 755 "$top/build/product/native/kwlink" "$stage/usr/bin/kwlink"
install -D -m 755 "$top/build/product/kwrun" "$stage/usr/lib/kwengine/kwrun"
strip --strip-all "$stage/usr/bin/kwrun" "$stage/usr/bin/kwlink" "$stage/usr/lib/kwengine/kwrun"
install -D -m 644 -t "$stage/usr/include/kwengine" "$top/tools/kwlink/kwapp.h" "$top/tools/kwlink/kwapp.inc"
for page in kwrun kwlink; do
  install -D -m 644 "$top/tools/package/$page.1" "$stage/usr/share/man/man1/$page.1"
  gzip -9n "$stage/usr/share/man/man1/$page.1"
done
install -D -m 644 "$top/README.md" "$stage/usr/share/doc/kwengine/README.md"
install -D -m 644 "$top/tools/package/copyright" "$stage/usr/share/doc/kwengine/copyright"

mkdir -p "$stage/DEBIAN"
cat > "$stage/DEBIAN/control" <<CONTROL
Package: kwengine
Version: $version
Architecture: amd64
Maintainer: kwengine developers <kwengine@localhost>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: fonts-wine, fonts-liberation2, fontconfig-config
Recommends: qemu-user-static
Section: otherosfs
Priority: optional
Description: run-time engine of a visual BASIC-like application system
 Runs applications compiled by the development system of a visual,
 object-oriented, BASIC-like language: Windows executables that carry an
 application (kwrun PROGRAM.exe), engine files with an application appended,
 and development files. The engine is a 32-bit program over its own Win32
 layer; on kernels that run no 32-bit programs the launcher starts it through
 qemu-i386-static. kwlink makes application images from i386 objects.
CONTROL

output="$top/build/kwengine_${version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$output" >/dev/null
echo "$output"
