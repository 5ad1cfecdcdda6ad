#!/usr/bin/env bash
# Makes build/package/tallyhall_<version>_<arch>.deb from what `make build` left: the window
# and its web extension under /usr/lib/tallyhall, the command-line tool, the menu entry, icons,
# AppStream metadata, the manual page and the copyright. The binaries are stripped copies; the
# build keeps its debug information. Depends comes from the binaries' shared libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

for built in build/host/corvane build/host/web-extensions/libcorvane_web_extension.so build/core/tallyhall; do
  [ -f "$built" ] || { echo "package: $built is missing; run make build first" >&2; exit 1; }
done

version=$(sed -n 's/^project(tallyhall VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
# The release date is the last commit's, so the same sources make the same package.
date=$(git log -1 --format=%cs 2>/dev/null || date -u +%F)
out=build/package
root=$out/root
rm -rf "$root" "$out"/*.deb
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/lib/tallyhall/web-extensions" \
  "$root/usr/share/applications" "$root/usr/share/metainfo" "$root/usr/share/man/man1" \
  "$root/usr/share/doc/tallyhall"

binaries=(usr/lib/tallyhall/corvane usr/lib/tallyhall/web-extensions/libcorvane_web_extension.so usr/bin/tallyhall)
install -m 0755 build/host/corvane "$root/usr/lib/tallyhall/corvane"
install -m 0644 build/host/web-extensions/libcorvane_web_extension.so "$root/usr/lib/tallyhall/web-extensions/"
install -m 0755 build/core/tallyhall "$root/usr/bin/tallyhall"
for binary in "${binaries[@]}"; do
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/$binary"
done
# The window finds its web extension beside its real path, which the link leads to.
ln -s ../lib/tallyhall/corvane "$root/usr/bin/corvane"

install -m 0644 packaging/com.corvane.app.desktop "$root/usr/share/applications/"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" packaging/com.corvane.app.metainfo.xml \
  > "$root/usr/share/metainfo/com.corvane.app.metainfo.xml"
for page in tallyhall corvane; do
  sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" "packaging/$page.1" | gzip -9n \
    > "$root/usr/share/man/man1/$page.1.gz"
done
install -m 0644 packaging/copyright "$root/usr/share/doc/tallyhall/copyright"
printf 'tallyhall (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$version" "$version" "Corvane Systems <support@corvane.example>" \
  "$(git log -1 --format=%cD 2>/dev/null || date -R)" | gzip -9n > "$root/usr/share/doc/tallyhall/changelog.gz"
for size in 16 24 32 48 64 128 256 512; do
  icons="$root/usr/share/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$icons"
  convert assets/icons/icon-512x512.png -resize "${size}x${size}" -strip "$icons/com.corvane.app.png"
done
chmod 0644 "$root"/usr/share/icons/hicolor/*/apps/*.png "$root"/usr/share/metainfo/* "$root"/usr/share/man/man1/* \
  "$root"/usr/share/doc/tallyhall/*

# dpkg-shlibdeps reads the package's name from a debian/control; a stub in a scratch folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/debian"
printf 'Source: tallyhall\n\nPackage: tallyhall\nArchitecture: any\n' > "$scratch/debian/control"
absolute=()
for binary in "${binaries[@]}"; do absolute+=("$PWD/$root/$binary"); done
shlibs=$(cd "$scratch" && dpkg-shlibdeps -O "${absolute[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

installed_kb=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat > "$root/DEBIAN/control" <<CONTROL
Package: tallyhall
Version: $version
Architecture: $arch
Maintainer: Corvane Systems <support@corvane.example>
Installed-Size: $installed_kb
Depends: $shlibs, fonts-noto-core, fonts-noto-color-emoji
Section: misc
Priority: optional
Homepage: https://corvane.example
Description: GST billing, point of sale and books of account for shops, offline
 Corvane is a desktop application for shops and venues that bill under
 India's GST: a point-of-sale screen, tax invoices, and books of account that
 every sale posts into, with stock, statistics, exports and backups.
 Everything stays on the computer, encrypted, in one database. The tallyhall
 command runs its operations from a shell.
CONTROL
find "$root" -type d -exec chmod 0755 {} +
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/md5sums"
deb="$out/tallyhall_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
