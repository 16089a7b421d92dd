#!/usr/bin/env bash
# The web page's libraries are built from Debian's sources: fetch_source must fall back from an
# installed version whose source the archive lacks to the newest one it has, and name what it tried
# when it has none. Runs offline against a local source index and pool, with dpkg's record of
# installed packages and apt's sources replaced through DPKG_ADMINDIR and APT_CONFIG.
# Usage: debian_source_test.sh SCRIPTS-LIB
set -euo pipefail
library=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A native source package of demo whose one file names its version, into the pool. Files are named
# without the version's epoch, as Debian's pool names them.
add_to_pool() {
  local version=$1 tarball=demo_${1#*:}.tar.gz
  mkdir -p "$work/tree/demo-$version" "$work/repo/pool"
  echo "$version" >"$work/tree/demo-$version/VERSION"
  tar -C "$work/tree" -czf "$work/repo/pool/$tarball" "demo-$version"
  printf 'Format: 1.0\nSource: demo\nBinary: libdemo-dev\nVersion: %s\nFiles:\n %s %s %s\n' \
    "$version" "$(md5sum <"$work/repo/pool/$tarball" | cut -d' ' -f1)" \
    "$(stat -c %s "$work/repo/pool/$tarball")" "$tarball" >"$work/repo/pool/demo_${version#*:}.dsc"
}

# The index's stanza of one version: its files' sums when they are in the pool, made-up ones when
# the pool lacks them, as a mirror that lists a source it does not carry.
index_stanza() {
  local version=$1 file md5=() sha=()
  for file in "demo_${version#*:}.dsc" "demo_${version#*:}.tar.gz"; do
    if [[ -f $work/repo/pool/$file ]]; then
      md5+=(" $(md5sum <"$work/repo/pool/$file" | cut -d' ' -f1) $(stat -c %s "$work/repo/pool/$file") $file")
      sha+=(" $(sha256sum <"$work/repo/pool/$file" | cut -d' ' -f1) $(stat -c %s "$work/repo/pool/$file") $file")
    else
      md5+=(" $(printf '0%.0s' {1..32}) 100 $file")
      sha+=(" $(printf '0%.0s' {1..64}) 100 $file")
    fi
  done
  printf 'Package: demo\nBinary: libdemo-dev\nVersion: %s\nMaintainer: Nobody <nobody@example.org>\n' "$version"
  printf 'Architecture: all\nFormat: 1.0\nDirectory: pool\nFiles:\n'
  printf '%s\n' "${md5[@]}"
  printf 'Checksums-Sha256:\n'
  printf '%s\n' "${sha[@]}"
  echo
}

# CASE: the installed version, the versions the pool carries, the versions the index lists (in the
# index's own order), then what fetch_source must do: the version unpacked, or "fails".
check() {
  local name=$1 installed=$2 pooled=$3 listed=$4 expected=$5 version out status=0 got
  rm -rf "$work/repo" "$work/tree" "$work/deps" "$work/etc" "$work/dpkg"
  mkdir -p "$work/repo" "$work/etc/parts" "$work/dpkg/info"
  for version in $pooled; do add_to_pool "$version"; done
  for version in $listed; do index_stanza "$version"; done >"$work/repo/Sources"
  echo "deb [trusted=yes] file:$work/repo ./" >"$work/etc/sources.list"
  printf 'Dir::Etc::sourcelist "%s";\nDir::Etc::sourceparts "%s";\n' \
    "$work/etc/sources.list" "$work/etc/parts" >"$work/etc/apt.conf"
  printf 'Package: libdemo-dev\nStatus: install ok installed\nSource: demo\nVersion: %s\n' "$installed" \
    >"$work/dpkg/status"
  printf 'Architecture: all\nMaintainer: Nobody <nobody@example.org>\nDescription: demo\n' \
    >>"$work/dpkg/status"
  out=$(APT_CONFIG=$work/etc/apt.conf DPKG_ADMINDIR=$work/dpkg bash -c \
    'set -euo pipefail; source "$1"; folder=$(fetch_source libdemo-dev "$2"); cat "$folder/VERSION"' \
    _ "$library" "$work/deps" 2>"$work/messages") || status=$?
  if [[ $expected == fails ]]; then
    got=$( ((status != 0)) && grep '^error:' "$work/messages" || echo "exit $status, $out")
    expect "$name" "$got" "error: no source of demo (for libdemo-dev) could be downloaded and unpacked; versions tried: $6"
    return
  fi
  expect "$name: unpacked" "$out" "$expected"
  expect "$name: recorded" "$(cat "$work/deps/versions")" "demo $expected $installed"
  got=$(grep '^note:' "$work/messages" || true)
  if [[ $expected == "$installed" ]]; then
    expect "$name: no note" "$got" ""
  else
    expect "$name: note" "$got" "note: the source of demo $installed (installed with libdemo-dev) cannot be had; built from demo $expected instead"
  fi
}

expect() {
  [[ $2 == "$3" ]] && return
  printf 'FAIL %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"
  sed 's/^/  | /' "$work/messages"
  failures=$((failures + 1))
}

#     name                                installed  pooled             listed                    result
check "the installed version"             1.0-2      "1.0-1 1.0-2"      "1.0-1 1.0-2"             1.0-2
check "the installed source missing"      1.0-2      "0.9-1 1.0-1"      "0.9-1 1.0-2 1.0-1"       1.0-1
check "newest first in Debian's order"    1.0-2      "1.0~rc1-1 0.10-1" "0.10-1 1.0~rc1-1 1.0-2"  1.0~rc1-1
check "an epoch above every other"        1:0.1-1    "0.9-1 1:0.1-0"    "0.9-1 1:0.1-0"           1:0.1-0
check "nothing to be had"                 1.0-2      ""                 "1.0-1 1.0-2"             fails "1.0-2 1.0-1"
check "not listed at all"                 1.0-2      ""                 ""                        fails "1.0-2"
((failures == 0))
