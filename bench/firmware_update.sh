#!/bin/sh
# A whole vynctl firmware of a 2000-line HEX file against vyn-unit-sim (the Zix at wire speed on a
# pseudo-terminal, the unit's transfer on loopback UDP), three runs. For each run it prints the
# wall time, the protocol's floor, their ratio and the client's CPU time (user + system).
# The floor is what the update itself mandates:
#   - the Zix's bytes each way at 57600 baud 8N2 (11 bits a byte), from a traced run;
#   - the sequence's pauses: 500 ms before the file, 300 ms after each of the 14 steps, the
#     250 ms before the transfer, and the read's six 100 ms readiness pauses;
#   - the unit's own time: switched off and on (POWER ms from the update flag to its call,
#     of which the step's 300 ms and the 250 ms run at the same time) and its restart
#     (RESTART ms from the last data packet to its version report);
#   - one round trip per data packet, measured on loopback as nearly nothing.
# Goals: ratio <= 1.1, client CPU < 5 % of wall.
# Usage: bench/firmware_update.sh [BUILD_DIR]
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-/tmp/build-bench}
# GCC 12 reports false -Wrestrict overlaps in optimised std::string concatenation (GCC bug
# 105329); they stay warnings here so that warnings-as-errors does not stop the release build.
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-Wno-error=restrict >/dev/null
cmake --build "$build_dir" -j2 --target vynctl vyn-unit-sim \
  >"${TMPDIR:-/tmp}/firmware_update_build.log" 2>&1 ||
  { cat "${TMPDIR:-/tmp}/firmware_update_build.log"; exit 1; }
bin="$build_dir/bin"
power=1000
restart=500

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# 1999 data records of 32 bytes and the end-of-file record, CR LF.
python3 - "$work/firmware.hex" <<'EOF'
import sys
lines = []
for i in range(1999):
    record = [32, (i * 32 >> 8) & 255, (i * 32) & 255, 0] + [(i * 7 + k) & 255 for k in range(32)]
    record.append(-sum(record) & 255)
    lines.append(":" + "".join("%02X" % b for b in record))
lines.append(":00000001FF")
open(sys.argv[1], "w", newline="").write("\r\n".join(lines) + "\r\n")
EOF
# A UDP port of our own, so other programs on the machine do not disturb the runs.
transfer_port=$(python3 -c "import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(('', 0)); print(s.getsockname()[1])")

"$bin/vyn-unit-sim" --ignore-stdin --wire-speed --memory "$work/memory.bin" --log "$work/sim.log" \
  --update-port "$transfer_port" --power-cycle "$power" --restart "$restart" \
  --firmware-out "$work/received.hex" >"$work/sim.out" &
sim_pid=$!
while [ ! -s "$work/sim.out" ]; do sleep 0.05; done
port=$(head -n 1 "$work/sim.out")

set -- "$bin/vynctl" firmware "$work/firmware.hex" --port "$port" --host-ip 127.0.0.1 \
  --password 7162 --transfer-port "$transfer_port" --data-dir "$work/data"

# A traced run gives the bytes on the wire; the timed runs go without the trace.
"$@" --trace "$work/trace.txt" >/dev/null 2>"$work/err.txt" ||
  { echo "traced run: vynctl failed:"; cat "$work/err.txt"; exit 1; }
cmp -s "$work/firmware.hex" "$work/received.hex" ||
  { echo "the unit did not receive the file as it is"; exit 1; }
bytes=$(awk '{ n = 0; for (i = 3; i <= NF && substr($i, 1, 1) != "|"; ++i) ++n;
               if ($2 == ">") sent += n; else if ($2 == "<") received += n }
             END { printf "%d %d\n", sent, received }' "$work/trace.txt")

for i in 1 2 3; do
  rm -f "$work/received.hex"
  /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" ||
    { echo "run $i: vynctl failed:"; cat "$work/err.txt"; exit 1; }
  cmp -s "$work/firmware.hex" "$work/received.hex" ||
    { echo "run $i: the unit did not receive the file as it is"; exit 1; }
  awk -v label="firmware $i" -v bytes="$bytes" -v power="$power" -v restart="$restart" '{
    split(bytes, b, " ");
    wall = $1; cpu = $2 + $3;
    wire = (b[1] + b[2]) * 11 / 57600;
    pauses = 0.5 + 14 * 0.3 + 0.25 + 0.6;
    unit = (power / 1000 > 0.55 ? power / 1000 - 0.55 : 0) + restart / 1000;
    floor = wire + pauses + unit;
    printf "%-11s wire %6.3f s + pauses %5.3f s + unit %5.3f s = floor %6.3f s  wall %6.3f s  ratio %5.3f  client cpu %5.3f s (%4.2f %% of wall)\n",
      label, wire, pauses, unit, floor, wall, wall / floor, cpu, 100 * cpu / wall }' "$work/time.txt"
done
