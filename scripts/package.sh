#!/usr/bin/env bash
# Builds the programmer and its Debian package:
# build/vyn-programmer_<version>_<arch>.deb (or in $VYN_BUILD_DIR), with the two programs, the
# simulators, the delivered files, the desktop entry, the icon, the AppStream metadata, the
# manual page of vynctl and the Zix's udev rule, below /usr.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir="${VYN_BUILD_DIR:-build}"
cpack --config "$build_dir/CPackConfig.cmake" -B "$(realpath "$build_dir")" >/dev/null
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")"
deb="$build_dir/vyn-programmer_${version}_$(dpkg --print-architecture).deb"
ls "$deb"
