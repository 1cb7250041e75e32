#!/bin/sh
# Prints the Debian mirror and suite this machine's apt takes its packages from: the first
# enabled "deb" source whose suite is a release's own (bookworm, not bookworm-updates or
# bookworm-security), from sources.list and sources.list.d, one-line (*.list) or deb822
# (*.sources) form. Fails when there is none. Usage: sh tools/apt-mirror.sh [APT-ETC]
set -eu
etc=${1:-/etc/apt}
found=$(
  for f in "$etc/sources.list" "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case $f in
    *.sources)
      # Stanzas of "Field: value" lines, apart by blank lines; a value may go on over lines
      # that begin with a space, and Enabled: no turns a stanza off.
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && enabled !~ /^(no|false)$/ && uris != "" && suites != "")
            print uris "\t" suites
          types = uris = suites = field = ""; enabled = "yes"
        }
        BEGIN { enabled = "yes" }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { if (field == "uris") uris = uris " " $0; else if (field == "suites") suites = suites " " $0; next }
        {
          name = tolower($0); sub(/:.*/, "", name); value = $0; sub(/^[^:]*:[ \t]*/, "", value)
          field = name
          if (name == "types") types = value
          else if (name == "uris") uris = value
          else if (name == "suites") suites = value
          else if (name == "enabled") enabled = tolower(value)
        }
        END { flush() }' "$f" |
        while IFS="$(printf '\t')" read -r uris suites; do
          for s in $suites; do
            for u in $uris; do
              printf '%s %s\n' "$u" "$s"
            done
          done
        done
      ;;
    *)
      # deb [options] uri suite component...
      sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" && NF >= 3 { print $2, $3 }'
      ;;
    esac
  done | awk '$2 ~ /^[a-z]+$/ { print; exit }'
)
if [ -z "$found" ]; then
  echo "apt-mirror: no deb source of a release's own suite in $etc" >&2
  exit 1
fi
echo "$found"
