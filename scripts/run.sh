#!/usr/bin/env bash
# Starts Tallyhall after `make build`: the desktop application when there is a display;
# otherwise the built pages for a plain browser on a local address.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/host/corvane
fi

address="http://127.0.0.1:4173/"
echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the desktop window cannot open."
echo "run: serving the pages for a plain browser at ${address} (Ctrl+C stops)"
exec npx --no-install vite preview --config app/vite.config.ts --host 127.0.0.1 --port 4173 --strictPort
