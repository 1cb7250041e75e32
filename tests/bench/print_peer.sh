#!/bin/sh
# print_peer.sh — the print wait's peer: one document printed and waited for until the
# printer is done with it, then one line appended to a log, as the check writer records a
# check it has printed.
#   print_peer.sh ipp URI DOCUMENT LINE LOG     ipptool (print_peer.test): Print-Job, then
#                                               the job's state every 10 ms until it ended
#   print_peer.sh queue NAME DOCUMENT LINE LOG  lp -o raw, then lpstat -W completed every
#                                               50 ms until the job is among the completed
# LINE goes into LOG with CR LF after it, and only once the job completed.
case $1 in
ipp)
  ipptool -d filename="$3" "$2" "$(dirname "$0")/print_peer.test" >/dev/null || exit 1
  ;;
queue)
  job=$(lp -d "$2" -o raw "$3" | sed -n 's/^request id is \([^ ]*\) .*/\1/p')
  [ -n "$job" ] || exit 1
  until lpstat -W completed -o "$2" | grep -q "^$job "; do
    sleep 0.05
  done
  ;;
*)
  echo "usage: print_peer.sh ipp URI|queue NAME DOCUMENT LINE LOG" >&2
  exit 2
  ;;
esac
printf '%s\r\n' "$4" >>"$5"
