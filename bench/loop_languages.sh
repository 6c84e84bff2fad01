#!/usr/bin/env bash
# The tight loop of the interpreter beside the same loop in CPython and in
# Lua, measured in the same run: add one to a variable, compare it, jump
# back. Each is run five times; the medians are printed in iterations per
# second of wall time, and kemt's also in commands per second (the loop
# fetches "CALC", "IF>THEN", "ENDIF" and "GOTO", four commands, per round).
#   bench/loop_languages.sh [path/to/kemt]
# Needs python3; Lua 5.4 (Debian's lua5.4) is measured when it is installed.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
kemt=$(realpath "${1:-$source/build/kemt}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/fontstd.fnt" "$work"
printf 'LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n-1\r\nENDIF\r\nGOTO\r\nloop\r\n' > "$work/OS.OS"
readonly COMMANDS_PER_ROUND=4
readonly MACHINE_SECONDS=300  # 30 million commands at 10 microseconds each
readonly ROUNDS=10000000      # for the other languages

cat > "$work/loop.py" <<'PY'
import sys, time
def loop(rounds):
    v = 0.0
    for _ in range(rounds):
        v = v + 1
        if v > -1:
            pass
    return v
start = time.perf_counter()
loop(int(sys.argv[1]))
print(int(sys.argv[1]) / (time.perf_counter() - start))
PY
cat > "$work/loop.lua" <<'LUA'
local rounds = tonumber(arg[1])
local start = os.clock()
local v = 0.0
for _ = 1, rounds do
  v = v + 1
  if v > -1 then end
end
print(rounds / (os.clock() - start))
LUA

# Iterations per second of one kemt run, from its command count and wall time.
kemt_rate() {
  local start end
  start=$(date +%s.%N)
  (cd "$work" && "$kemt" --headless --until $MACHINE_SECONDS --events <(echo "0 key SPACE") \
      --dump "$work/dump.json" OS.OS >/dev/null)
  end=$(date +%s.%N)
  python3 -c "import json; d = json.load(open('$work/dump.json')); print(d['commands'] / $COMMANDS_PER_ROUND / ($end - $start))"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

kemt_rates=() python_rates=() lua_rates=()
for _ in 1 2 3 4 5; do
  kemt_rates+=("$(kemt_rate)")
  python_rates+=("$(python3 "$work/loop.py" $ROUNDS)")
  if command -v lua5.4 >/dev/null; then lua_rates+=("$(lua5.4 "$work/loop.lua" $ROUNDS)"); fi
done
kemt_median=$(printf '%s\n' "${kemt_rates[@]}" | median)
python_median=$(printf '%s\n' "${python_rates[@]}" | median)
awk -v k="$kemt_median" -v p="$python_median" -v c=$COMMANDS_PER_ROUND 'BEGIN {
  printf "kemt      %6.1f million rounds/s (%.1f million commands/s)\n", k / 1e6, k * c / 1e6
  printf "CPython   %6.1f million rounds/s (kemt / CPython = %.2f)\n", p / 1e6, k / p
}'
if [ ${#lua_rates[@]} -gt 0 ]; then
  lua_median=$(printf '%s\n' "${lua_rates[@]}" | median)
  awk -v k="$kemt_median" -v l="$lua_median" 'BEGIN {
    printf "Lua 5.4   %6.1f million rounds/s (kemt / Lua = %.2f)\n", l / 1e6, k / l
  }'
fi
