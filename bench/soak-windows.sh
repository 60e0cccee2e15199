#!/usr/bin/env bash
# Whole runs of the Windows program through its screen-reader server, in one
# process under Wine (tests/windows/msaa_soak.cpp drives them), and the same
# reads and actions against a plain Win32 window of the same controls, whose
# objects are Wine's own (the floor: what Wine itself keeps). Prints, after
# the warm-up runs and at the end, what Windows says of each process and
# what Linux says of it (resident and data sizes), and the growth between;
# then the server's calls in a process of their own, with no marshalling
# (bench/windows/msaa_in_process.cpp).
#   bash bench/soak-windows.sh [RUNS [WARMUP [--read]]]   (100 and 5; after
#                                                          tools/build-windows.sh)
#   --read: the program is asked a whole run's reads without its actions,
#   to tell what the calls alone cost from what the runs do.
#   GATE=1: exit 1 when a run was not served to its verdict, any object
#   count of the program grew by more than 2, or the server's heap, counted
#   block by block in its own process, grew after the warm-up (what is the
#   program's own, and the same on every run). The resident and data sizes
#   across processes are printed, not gated: under Wine each fetch of the
#   window's object leaves a block of rpcrt4's in the program's heap, in a
#   marshalled control of one's own as much, and that heap grows in steps
#   of about 1 MiB wherever the total happens to cross one, so the same
#   build passed and failed a guard on them (docs/reliability.md).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-100}
warmup=${2:-5}
mode=${3:-}
source bench/windows/wine_screen.sh
windows_targets soak-windows lorventa msaa_soak bare_win32 msaa_in_process

wine_screen soak-prefix
out=$scratch
prepare_prefix "$WINEPREFIX"
wineserver -p || true

# Linux's view of a Windows process: its resident and data sizes, in KiB.
linux_sizes() {
  awk '/^VmRSS:/ { rss = $2 } /^VmData:/ { data = $2 } END { printf "rss_kib=%s data_kib=%s", rss, data }' \
    "/proc/$1/status"
}

# soak NAME PROGRAM [--walk]: starts the program, takes the runs, prints.
soak() {
  local name=$1 program=$2 how=${3:-}
  wine "$program" >/dev/null 2>&1 </dev/null &
  local pid=$!
  coproc client { wine "$build/tests/msaa_soak.exe" "$runs" "$warmup" $how 2>/dev/null; }
  local client_pid=$client_PID line
  while IFS= read -r line <&"${client[0]}"; do
    line=${line%$'\r'}
    case $line in
      measure*)
        echo "$name $line $(linux_sizes "$pid")" | tee -a "$out/$name"
        echo go >&"${client[1]}"
        ;;
      failed*)
        echo "soak-windows: $name: $line" >&2
        kill "$pid" 2>/dev/null || true
        return 1
        ;;
    esac
  done
  wait "$client_pid" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# growth FILE FIELD: the field's value at the end less its value after warm-up.
growth() {
  awk -v f="$2" '{ for (i = 1; i <= NF; i++) if (index($i, f "=") == 1) v[$3] = substr($i, length(f) + 2) }
    END { print v["end"] - v["warm"] }' "$1"
}

echo "machine: $(nproc) cores, $(wine --version), Xvfb; $runs runs, growth after $warmup"
soak lorventa "$build/app/lorventa.exe" $mode
soak floor "$build/bench/bare_win32.exe" --walk
fields=(working_set_kib private_kib gdi user handles rss_kib data_kib)
printf '%-9s' growth
printf ' %15s' "${fields[@]}"
echo
for name in lorventa floor; do
  printf '%-9s' "$name"
  for f in "${fields[@]}"; do printf ' %15s' "$(growth "$out/$name" "$f")"; done
  echo
done
# The same kinds of call without a process between (the server in the
# bench's own process): where this stays flat, a growth above is in the
# marshalling between processes.
in_process=0
if [ -n "${GATE:-}" ]; then
  # Ten rounds of 20,000 calls; every block of the first round's is there
  # at the last, and none more.
  LIMIT_BYTES=0 wine "$build/bench/msaa_in_process.exe" 10 20000 2>/dev/null | tr -d '\r' |
    sed -n '1p;$p' || in_process=$?
else
  wine "$build/bench/msaa_in_process.exe" 2>/dev/null | tr -d '\r' | sed -n '1p;$p'
fi
if [ -n "${GATE:-}" ]; then
  status=0
  if [ "$in_process" != 0 ]; then
    echo "soak-windows: the server's heap grew in its own process" >&2
    status=1
  fi
  for f in gdi user handles; do
    if (($(growth "$out/lorventa" "$f") > 2)); then
      echo "soak-windows: $f grew by more than 2" >&2
      status=1
    fi
  done
  exit "$status"
fi
