# Fetches and unpacks Debian's source of an installed binary package, for builds that compile a
# library themselves (the web page builds its libraries for WebAssembly). Sourced, not run.
#
#   fetch_source BINARY-PACKAGE FOLDER
#
# unpacks the source into FOLDER/src/SOURCE-PACKAGE, prints that folder, and records the version
# used as a line "SOURCE VERSION INSTALLED-VERSION" of FOLDER/versions. The installed version is
# tried first, as the one the desktop links; when the archive cannot give its source (a mirror that
# carries a binary without its source, a security update whose source has not reached the mirror),
# every other version the source index lists is tried, newest first, and the one used is named.
#
# Sources come through a private list of deb-src entries derived from apt's own sources (wherever
# APT_CONFIG puts them), with private package lists: the system's apt configuration is read, never
# changed. The installed version is dpkg's (DPKG_ADMINDIR is honoured).

# Every stanza or line of apt's sources that fetches binary packages, fetching sources instead, into
# the private folder given.
write_source_entries() {
  local private=$1 file list parts
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  mkdir -p "$private/parts" "$private/lists/partial"
  : >"$private/sources.list"
  if [[ -f $list ]]; then
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$list" >"$private/sources.list"
  fi
  for file in "$parts"/*.list; do
    [[ -f $file ]] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$file" >"$private/parts/$(basename "$file")"
  done
  for file in "$parts"/*.sources; do
    [[ -f $file ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:([^\n]* )?deb([ \n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$file" >"$private/parts/$(basename "$file")"
  done
}

# apt-get or apt-cache (the first argument) with the private source list, its own package lists
# and no shared caches.
private_apt() {
  local tool=$1 private=$2
  shift 2
  "$tool" -q -o Dir::Etc::sourcelist="$private/sources.list" \
    -o Dir::Etc::sourceparts="$private/parts" -o Dir::State::Lists="$private/lists" \
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$@"
}

# The private source lists, read once per FOLDER.
update_source_lists() {
  local private=$1
  [[ -f $private/updated ]] && return
  write_source_entries "$private"
  private_apt apt-get "$private" update >&2
  touch "$private/updated"
}

# The versions of a source package that the source index lists, newest first, one a line.
listed_versions() {
  local private=$1 source=$2 version sorted=() i
  while read -r version; do
    # Insertion in Debian's order (epochs, tildes), which no text sort knows.
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      dpkg --compare-versions "$version" gt "${sorted[i]}" && break
    done
    sorted=("${sorted[@]:0:i}" "$version" "${sorted[@]:i}")
  done < <(private_apt apt-cache "$private" showsrc --only-source "$source" 2>/dev/null |
    sed -n 's/^Version: //p' | sort -u)
  ((${#sorted[@]} == 0)) || printf '%s\n' "${sorted[@]}"
}

# Downloads one version of a source package and unpacks it into the folder given; fails, leaving
# nothing, when either step does.
unpack_version() {
  local private=$1 source=$2 version=$3 into=$4 download
  download=$(mktemp -d "$into.XXXXXX")
  if (cd "$download" && private_apt apt-get "$private" source --download-only "$source=$version" >&2 &&
    dpkg-source -x "${source}_${version#*:}.dsc" unpacked >&2); then
    rm -rf "$into" && mv "$download/unpacked" "$into"
    rm -rf "$download"
  else
    rm -rf "$download"
    return 1
  fi
}

fetch_source() {
  local binary=$1 folder=$2 source installed version tried=()
  source=$(dpkg-query -W -f='${source:Package}' "$binary")
  installed=$(dpkg-query -W -f='${source:Version}' "$binary")
  update_source_lists "$folder/apt"
  mkdir -p "$folder/src"
  for version in "$installed" $(listed_versions "$folder/apt" "$source" | grep -vxF "$installed"); do
    tried+=("$version")
    unpack_version "$folder/apt" "$source" "$version" "$folder/src/$source" || continue
    if [[ $version != "$installed" ]]; then
      echo "note: the source of $source $installed (installed with $binary) cannot be had;" \
        "built from $source $version instead" >&2
    fi
    touch "$folder/versions"
    awk -v source="$source" '$1 != source' "$folder/versions" >"$folder/versions.new"
    echo "$source $version $installed" >>"$folder/versions.new"
    mv "$folder/versions.new" "$folder/versions"
    echo "$folder/src/$source"
    return
  done
  echo "error: no source of $source (for $binary) could be downloaded and unpacked;" \
    "versions tried: ${tried[*]}" >&2
  return 1
}
