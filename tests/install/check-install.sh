#!/usr/bin/env bash
# Installs the build into a temporary prefix as a packager would, validates the desktop
# entry and the AppStream metadata, and starts the installed program far enough to show
# its first window and to load its web views' module.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/tarvonel"
test -x "$prefix/bin/tarvonel-service"
test -n "$(find "$prefix" -name tarvonel-webviews.so)"
test -n "$(find "$prefix" -name tarvonel-dbclients.so)"
desktop-file-validate "$prefix/share/applications/example.tarvonel.Tarvonel.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/example.tarvonel.Tarvonel.metainfo.xml"
for size in 16 32 48 64 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/tarvonel.png"
done
test -s "$prefix/share/icons/hicolor/scalable/apps/tarvonel.svg"

# Started from the prefix, away from the build folder, in a home of its own.
mkdir -p "$prefix/home"
cd "$prefix"
HOME="$prefix/home" XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
  "$prefix/bin/tarvonel" >"$prefix/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 240); do
  grep -q "The sign-in window is shown" "$prefix/run.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
if ! grep -q "The sign-in window is shown" "$prefix/run.log"; then
  echo "The installed program showed no window:" >&2
  cat "$prefix/run.log" >&2
  exit 1
fi
# The web views' module, found from the prefix, loads once the start has settled.
for _ in $(seq 1 240); do
  grep -qE "Web views' libraries preloaded|web views cannot" "$prefix/run.log" && break
  sleep 0.5
done
if ! grep -q "Web views' libraries preloaded" "$prefix/run.log"; then
  echo "The installed program did not load its web views:" >&2
  cat "$prefix/run.log" >&2
  exit 1
fi
kill -TERM "$pid"
wait "$pid"
pid=
