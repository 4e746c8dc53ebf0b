# Sourced by the scripts that reach Debian's archive: the machine's own configured entries for
# bookworm, so that they work behind whatever mirror or proxy the machine is set up with.

# The bookworm `deb` entries of the machine's sources, each as a `deb-src` entry: the one-line
# entries (sources.list format), then the deb822 stanzas (.sources format).
bookworm_src_lines() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -nE 's/^[[:space:]]*deb([[:space:]]+.*[[:space:]]bookworm)/deb-src\1/p' "$file"
  done
}
bookworm_src_stanzas() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    # deb822 stanzas are separated by blank lines.
    [ -f "$file" ] && awk -v RS= -v ORS='\n\n' \
      '/(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && /(^|\n)Suites:[^\n]*bookworm/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file"
  done
}

# The address of the first bookworm `deb` entry that holds Debian's main archive.
debian_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+bookworm[[:space:]].*/\2/p' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && awk -v RS= '/(^|\n)Suites:[^\n]*bookworm([ \t]|\n|$)/ && match($0, /(^|\n)URIs:[ \t]*[^ \t\n]+/) {
         uri = substr($0, RSTART, RLENGTH); sub(/^\n?URIs:[ \t]*/, "", uri); print uri }' "$file"
  done | head -n 1
}
