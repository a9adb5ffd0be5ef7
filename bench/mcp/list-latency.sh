#!/bin/sh
# list_reminders over HTTP, as a client's call reaches the program: a
# headless Release Tavlin over COUNT reminders of bench/store/make_vdir.py,
# once its start's work has settled, called over one keep-alive connection
# for SECONDS each with `limit` 200, `limit` 50 and a `search`; wrk prints
# the latency (median, 90th and 99th percentile). With BESIDE set to
# another build folder, its program is measured after, over the same files.
#   bench/mcp/list-latency.sh [build folder, default build/release] [COUNT, 100000] [SECONDS, 10]
# Needs wrk and python3. Every request goes to 127.0.0.1.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../program.sh"
count=${2:-100000}
seconds=${3:-10}
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT INT TERM
make_store "$count" mcp
export QT_QPA_PLATFORM=offscreen
configuration="$home/data/Tavlin/mcp.json"
programs=$tavlin
[ -z "${BESIDE:-}" ] || programs="$programs $BESIDE/src/app/tavlin"

for program in $programs; do
    rm -f "$configuration"
    # Started, and waited for until a second passes with next to no processor time.
    pid=$(PYTHONPATH="$here/.." python3 - "$program" "$home" <<'PY'
import sys, time
from program import start, scheduled_ms
process, _ = start(sys.argv[1], sys.argv[2])
while True:
    before = scheduled_ms(process.pid)[0]
    time.sleep(1)
    if scheduled_ms(process.pid)[0] - before < 5:
        break
print(process.pid)
PY
)
    port=$(sed -n 's/.*"port": *\([0-9]*\).*/\1/p' "$configuration")
    TAVLIN_TOKEN=$(sed -n 's/.*"token": *"\([0-9a-f]*\)".*/\1/p' "$configuration")
    export TAVLIN_TOKEN
    url="http://127.0.0.1:$port/mcp"
    for arguments in '{"limit":200}' '{"limit":50}' '{"search":"milk"}'; do
        echo "== $program: list_reminders $arguments, 1 connection, $seconds s"
        TAVLIN_TOOL=list_reminders TAVLIN_ARGUMENTS=$arguments \
            wrk -t1 -c1 -d"${seconds}s" --latency -s "$here/tool.lua" "$url" | grep -E 'Requests/sec|^ +(50|90|99)%'
    done
    kill "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    pid=
done
