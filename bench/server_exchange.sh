#!/bin/sh
# Full vynctl web-read and web-write against vyn-server-sim on loopback UDP, three runs each.
# For each run it prints the wall time, the protocol's floor, their ratio and the client's CPU
# time (user + system). The floor is what the exchange itself mandates: the 1 s pause after the
# request, the first poll at the next change of the clock's second, one message a second after
# it (polls, windows) and, for a write, the 3 s pause while the unit restarts. The simulator logs
# the monotonic clock, so the floor is taken from its log: from the request to the next whole
# second after its pause, plus one second for every further once-a-second message.
# Goals: ratio <= 1.1, client CPU < 5 % of wall.
# Usage: bench/server_exchange.sh [BUILD_DIR]
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-/tmp/build-bench}
# GCC 12 reports false -Wrestrict overlaps in optimised std::string concatenation (GCC bug
# 105329); they stay warnings here so that warnings-as-errors does not stop the release build.
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-Wno-error=restrict >/dev/null
# vynctl prepares its data folder from the delivered files beside it.
cmake --build "$build_dir" -j2 --target vynctl vyn-server-sim delivered_data \
  >"${TMPDIR:-/tmp}/server_exchange_build.log" 2>&1 ||
  { cat "${TMPDIR:-/tmp}/server_exchange_build.log"; exit 1; }
bin="$build_dir/bin"

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 13 + 1) & 255 for i in range(2048)))" \
  >"$work/image.Rodid"
# A local port of our own, so other programs on the machine do not disturb the runs.
local_port=$(python3 -c "import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(('', 0)); print(s.getsockname()[1])")

start_sim() {  # scenario
  rm -f "$work/sim.out" "$work/sim.log"
  "$bin/vyn-server-sim" --ignore-stdin --port 0 --scenario "$1" --client-port "$local_port" \
    --memory "$work/unit.bin" --log "$work/sim.log" >"$work/sim.out" &
  sim_pid=$!
  while [ ! -s "$work/sim.out" ]; do sleep 0.05; done
  port=$(head -n 1 "$work/sim.out")
}

stop_sim() {
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=
}

run() {  # label, restart pause in s, vynctl arguments...
  label=$1
  restart=$2
  shift 2
  /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$bin/vynctl" "$@" --serial 1234 \
    --password pw --server "127.0.0.1:$port" --local-port "$local_port" --data-dir "$work/data" \
    >/dev/null 2>"$work/err.txt" || { echo "$label: vynctl failed:"; cat "$work/err.txt"; exit 1; }
  if grep -q VIOLATION "$work/sim.log"; then
    echo "$label: the simulator saw protocol violations:"
    grep VIOLATION "$work/sim.log"
    exit 1
  fi
  awk -v label="$label" -v restart="$restart" -v timing="$(cat "$work/time.txt")" '
    / config:/ && !request { request = $1 }
    /;(Get status|Get data|Config data):/ { ++polls }
    END {
      split(timing, t, " ");
      wall = t[1]; cpu = t[2] + t[3];
      first = int(request + 1);
      if (first < request + 1) first += 1;
      floor = (first - request) + (polls - 1) + restart;
      printf "%-12s %2d once-a-second messages  wall %6.3f s  floor %6.3f s  ratio %5.3f  client cpu %5.3f s (%4.2f %% of wall)\n",
        label, polls, wall, floor, wall / floor, cpu, 100 * cpu / wall }' "$work/sim.log"
  : >"$work/sim.log"
}

start_sim read-ok
for i in 1 2 3; do run "web-read $i" 0 web-read -o "$work/read.Rodid"; done
stop_sim
start_sim write-ok
for i in 1 2 3; do run "web-write $i" 3 web-write "$work/image.Rodid" --sip-dir "$work"; done
stop_sim
