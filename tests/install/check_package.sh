#!/usr/bin/env bash
# Builds the Debian package of the build into a temporary folder and checks it as a user's
# machine would meet it: its name, control fields and maintainer scripts, its file list, and
# the programs started from the unpacked package (vynctl prepares a data folder from the
# packaged delivered files; the programmer shows its main window).
# Usage: check_package.sh BUILD_FOLDER VERSION. Exit 77 (skipped) without dpkg-deb or cpack.
set -euo pipefail
build="$1"
version="$2"

for tool in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev cpack:cmake; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb="$work/out/vyn-programmer_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

# ---- control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vyn-programmer ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
# Computed from the binaries (Qt, libftdi1, the C++ library) and Qt's German texts added.
for package in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6printsupport6 libftdi1-2 \
  qt6-translations-l10n; do
  case ", $depends," in
    *", $package "* | *", $package,"*) ;;
    *) fail "Depends lacks $package: $depends" ;;
  esac
done

# ---- maintainer scripts: executable, valid sh, and quiet where udev does not run.
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "$script is missing or not executable"
  sh -n "$work/control/$script" || fail "$script is not valid sh"
done
grep -q "udevadm control --reload-rules" "$work/control/postinst" || fail "postinst: no reload"

# ---- the file list: every file in its place, nothing outside /usr.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
icons=/usr/share/icons/hicolor
for file in /usr/bin/vyn-programmer /usr/bin/vynctl /usr/bin/vyn-unit-sim /usr/bin/vyn-server-sim \
  /usr/share/vyn-programmer/Values.i /usr/share/vyn-programmer/Default.b \
  /usr/share/vyn-programmer/vyn_logo.png /usr/share/applications/vyn-programmer.desktop \
  /usr/lib/udev/rules.d/70-vyn-zix.rules $icons/48x48/apps/vyn-programmer.png \
  $icons/128x128/apps/vyn-programmer.png $icons/256x256/apps/vyn-programmer.png \
  $icons/scalable/apps/vyn-programmer.svg /usr/share/man/man1/vynctl.1.gz \
  /usr/share/metainfo/de.kemb.vyn_programmer.metainfo.xml; do
  grep -qx "$file" "$work/files" || fail "not in the package: $file"
done
outside="$(grep -v -e '^/$' -e '^/usr/' -e '^/usr$' "$work/files" || true)"
[ -z "$outside" ] || fail "outside /usr: $outside"
# The test programs and the build's tools stay out.
grep -Eq '/(core_tests|ui_tests|vyn-screenshots|vyn-mkdefault|vyn-soak-image)$' "$work/files" &&
  fail "a test program or build tool is in the package"
# The binaries are stripped.
dpkg-deb -x "$deb" "$work/root"
if command -v file >/dev/null; then
  file "$work/root/usr/bin/vynctl" | grep -q ", stripped" || fail "vynctl is not stripped"
fi

# The version is the project's everywhere.
gzip -dc "$work/root/usr/share/man/man1/vynctl.1.gz" | grep -q "^\.TH .* \"VYN IP/GSM Programmer $version\"" ||
  fail "the manual page does not carry the version $version"
grep -q "<release version=\"$version\"" "$work/root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream metadata does not carry the release $version"

# The AppStream metadata with the desktop entry and icons it names, as a software centre reads
# them from the installed package.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$work/root" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree"; }
else
  echo "(appstreamcli is not installed: the metadata's tree was not validated)"
fi

# ---- the unpacked programs run and find the packaged files beside them.
"$work/root/usr/bin/vynctl" --version | grep -qx "vynctl (.*) $version" ||
  fail "vynctl --version does not print $version"
"$work/root/usr/bin/vynctl" --help >/dev/null || fail "vynctl --help"
"$work/root/usr/bin/vynctl" --data-dir "$work/data" show \
  "$work/root/usr/share/vyn-programmer/Default.b" >/dev/null || fail "vynctl show"
cmp -s "$work/data/Default.bin" "$work/root/usr/share/vyn-programmer/Default.b" ||
  fail "vynctl did not prepare its data folder from the packaged Default.b"
grep -qx "AppVersion=$version" "$work/data/Values.ini" ||
  fail "the data folder's Values.ini does not carry AppVersion=$version"
HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  XDG_RUNTIME_DIR="$work" VYN_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen \
  "$work/root/usr/bin/vyn-programmer" >"$work/programmer.log" 2>&1 ||
  { cat "$work/programmer.log" >&2; fail "vyn-programmer did not show its main window"; }

echo "package $(basename "$deb") checked: $(wc -l <"$work/files") entries; Depends: $depends"
