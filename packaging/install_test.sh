#!/usr/bin/env bash
# install_test.sh BUILD CMAKE: installs BUILD into a scratch root, checks the FHS layout,
# runs the installed app headless from elsewhere until the sign-in screen, and checks
# the desktop entry and the AppStream file with their validators where installed.
set -euo pipefail
build="$1"; cmake="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/lumira-install-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/usr" >/dev/null
usr="$scratch/usr"
id=com.lumira.lumira2
for f in bin/lumira2 bin/lumira2-school-service \
         share/lumira2/assets/scenes/Inicio.json share/lumira2/assets/theme.json \
         share/lumira2/assets-built/catalog.json share/lumira2/assets-built/fonts/andika.ttf \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/man/man6/lumira2.6.gz share/doc/lumira2/copyright; do
  [ -e "$usr/$f" ] || fail "missing $f"
done
[ ! -e "$usr/share/lumira2/assets/manifest.json" ] || fail "the asset manifest was installed"
# Bullet comes as a module the first 3D body loads (where the build makes it one), found
# from the program's own place; every library it needs must be there.
if [ -e "$build/lib/lumira2/lumira2-bullet.so" ] || ls "$build"/lib/*/lumira2/lumira2-bullet.so >/dev/null 2>&1; then
  module="$(find "$usr/lib" -path '*/lumira2/lumira2-bullet.so' | head -n 1)"
  [ -n "$module" ] || fail "the 3D physics module was not installed"
  ! ldd "$module" | grep -q 'not found' || fail "the 3D physics module misses libraries"
fi
[ "$(identify -format '%wx%h' "$usr/share/icons/hicolor/48x48/apps/$id.png")" = 48x48 ] ||
  fail "the 48x48 icon is not 48x48"

# The installed copy on its own: another working folder, no --assets, no LUMIRA_ASSETS.
run() {
  printf '%s\n' "expect-scene Splash" "wait 1.5" "expect-scene Inicio" "log reached Inicio" \
    > "$scratch/script.txt"
  (cd "$scratch" && env -u LUMIRA_ASSETS HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
     XDG_DATA_HOME="$scratch/home/.local/share" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
     "$usr/bin/lumira2" --headless --data-dir "$scratch/data" --script "$scratch/script.txt" 2>&1)
}
out="$(run)" || fail "the installed app did not reach Inicio:
$out"
grep -q "reached Inicio" <<<"$out" || fail "no log line from the script:
$out"
# It read the installed scenes, not the build tree's: without its sign-in scene it fails.
rm "$usr/share/lumira2/assets/scenes/Inicio.json"
if out="$(run)"; then fail "the installed app ran on files other than its own"; fi

"$usr/bin/lumira2" --version | grep -q '^lumira2 ' || fail "--version"
"$usr/bin/lumira2-school-service" --help >/dev/null || fail "the school stand-in does not start"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/$id.desktop"
else
  echo "install test: desktop-file-validate not installed, entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml"
else
  echo "install test: appstreamcli not installed, metainfo not validated"
fi
echo "install test: all good"
