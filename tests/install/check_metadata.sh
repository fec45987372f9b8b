#!/usr/bin/env bash
# Checks a delivered metadata file with the tool the desktop uses to read it:
#   check_metadata.sh desktop FILE    desktop-file-validate accepts the desktop entry
#   check_metadata.sh appstream FILE  appstreamcli validate accepts the AppStream metadata
#                                     (without network: the screenshots' addresses are not
#                                     fetched)
#   check_metadata.sh manpage FILE    man renders the page without a warning
# Exit 77 (skipped) when the tool is not installed.
set -euo pipefail
kind="$1"
file="$2"

need() {
  if ! command -v "$1" >/dev/null; then
    echo "SKIPPED: $1 is not installed (Debian package $2)"
    exit 77
  fi
}

case "$kind" in
  desktop)
    need desktop-file-validate desktop-file-utils
    # It prints hints and warnings too; any output is a fault of the entry.
    out="$(desktop-file-validate "$file" 2>&1)" || true
    if [ -n "$out" ]; then
      echo "$out" >&2
      exit 1
    fi
    ;;
  appstream)
    need appstreamcli appstream
    appstreamcli validate --no-net --pedantic --explain "$file"
    ;;
  manpage)
    need man man-db
    # Every groff warning, at a terminal's width; the text goes nowhere, warnings to stderr.
    err="$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=all -l "$file" 2>&1 >/dev/null)" || {
      echo "$err" >&2
      exit 1
    }
    if [ -n "$err" ]; then
      echo "$err" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: check_metadata.sh desktop|appstream|manpage FILE" >&2
    exit 2
    ;;
esac
echo "$kind: $file accepted"
