#!/usr/bin/env bash
# Installs every Debian and npm package the build, the application and the tests need.
# Idempotent and quiet when everything is already present. Runs as root, or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_PACKAGES=(
  # build
  cmake ninja-build g++ make pkg-config git ca-certificates
  libssl-dev nlohmann-json3-dev libgtest-dev libbrotli-dev brotli libsqlite3-dev
  emscripten nodejs
  libwebkit2gtk-4.1-dev libgtk-3-dev libsqlite3-dev
  # the data key in the user's keyring (Secret Service)
  libsecret-1-dev
  # the documents' text shaped and their fonts cut (HarfBuzz with hb-subset)
  libharfbuzz-dev
  gnome-keyring  # a real keyring for the tests of that path
  # the layout check of the C++ sources (.clang-format)
  clang-format
  # running and testing the desktop host and the pages
  xvfb xauth x11-utils webkit2gtk-driver chromium dbus-x11 at-spi2-core
  # capturing the desktop window (xwd) as PNG
  x11-apps imagemagick
  # fonts-noto-core: the faces the PDFs embed (Latin, the rupee sign and the Indic scripts)
  fonts-dejavu-core fonts-noto-core
  # colour emoji: the icons of catalogue items
  fonts-noto-color-emoji
  # real readers of the files we write
  openssl qpdf poppler-utils python3 python3-openpyxl libreoffice-calc-nogui
  # the desktop database, for checks and copies (sqlite3 ".backup")
  sqlite3
  # the Debian package (make package) and its checkers
  dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for package in "${DEBIAN_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  echo "setup: installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# npm packages: installed from the lock file, again only when it changed.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "setup: installing npm packages"
  npm ci --no-audit --no-fund --loglevel=error
fi
