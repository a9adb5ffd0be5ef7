#!/bin/sh
# A write at an assistant's pace against one back to back: a headless Release
# Tavlin over COUNT reminders of bench/store/make_vdir.py, called over one
# keep-alive connection. ROUNDS times, PAUSE seconds apart: a ping, then a
# create_reminder, each after PAUSE seconds of nothing; then 30 of each back
# to back. For each it prints the wall time of the call, the program's
# processor time during it and its time ready to run but waiting for a
# processor (every thread's, from /proc/PID/task/*/schedstat), and the rest:
# blocked (on the disk, a timer, another thread) or the loopback's own time.
# So a call slower after a pause shows whether the program worked longer
# (cold caches, a slower processor), waited for the machine, or waited.
# With SYNC=1 it also times this file system's own atomic write (a 600-byte
# file written, synced, renamed, its folder synced) after the same pause.
# With ON_DISPLAY=1 the program runs as on a desktop, with its tray: on a
# private X display (Xvfb, openbox) and session bus with the stand-in tray
# of bench/panel/tray_watcher.py.
#   bench/mcp/paced-writes.sh [build folder, default build/release] [COUNT, default 10000]
# PAUSE (seconds, default 6) and ROUNDS (default 7). Needs the system's
# python3 (with python3-dbus and python3-gi, Xvfb and openbox on a display).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../program.sh"
. "$here/../panel/x-display.sh"
count=${2:-10000}
make_store "$count" mcp
export QT_QPA_PLATFORM=offscreen
bus= watcher=-
if [ "${ON_DISPLAY:-0}" = 1 ]; then
    start_x_display
    bus="setsid dbus-run-session --" watcher="$here/../panel/tray_watcher.py"
fi

cat > "$home/driver.py" <<'EOF'
import http.client, json, os, statistics, subprocess, sys, time
from program import scheduled_ms, start

tavlin, home, pause, rounds, sync, watcher = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]), \
    sys.argv[5] == "1", sys.argv[6]
configuration = os.path.join(home, "data/Tavlin/mcp.json")

def figures(name, calls):
    median = lambda index: statistics.median(call[index] for call in calls)
    walls = [call[0] for call in calls]
    print(f"{name}: n={len(calls)} wall median {median(0):.2f} ms (min {min(walls):.2f}, max {max(walls):.2f}); "
          f"processor {median(1):.2f} ms, ready but waiting for a processor {median(2):.2f} ms, "
          f"blocked (the rest) {median(3):.2f} ms", flush=True)

def atomic_write(folder, index):
    path = os.path.join(folder, f"probe{index}.ics")
    start = time.perf_counter()
    descriptor = os.open(path + ".tmp", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.write(descriptor, b"x" * 600)
    os.fsync(descriptor)
    os.close(descriptor)
    os.rename(path + ".tmp", path)
    directory = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(directory)
    os.close(directory)
    elapsed = (time.perf_counter() - start) * 1000
    os.remove(path)
    return elapsed

if watcher != "-":
    tray = subprocess.Popen(["/usr/bin/python3", watcher], stdout=subprocess.PIPE)
    tray.stdout.readline()
process, _ = start(tavlin, home)
try:
    settings = json.load(open(configuration))
    connection = http.client.HTTPConnection("127.0.0.1", settings["port"])
    headers = {"Content-Type": "application/json", "Authorization": "Bearer " + settings["token"]}

    def post(body):
        running, waiting = scheduled_ms(process.pid)
        start = time.perf_counter()
        connection.request("POST", "/mcp", json.dumps(body), headers)
        reply = json.loads(connection.getresponse().read())
        wall = (time.perf_counter() - start) * 1000
        if "error" in reply or reply.get("result", {}).get("isError"):
            sys.exit(f"the call failed: {reply}")
        ran, waited = scheduled_ms(process.pid)
        ran, waited = ran - running, waited - waiting
        return wall, ran, waited, wall - ran - waited

    ping = lambda: post({"jsonrpc": "2.0", "id": 1, "method": "ping"})
    made = iter(range(1000))
    create = lambda: post({"jsonrpc": "2.0", "id": 1, "method": "tools/call",
                           "params": {"name": "create_reminder",
                                      "arguments": {"text": f"bench item {next(made)} tomorrow 9:00"}}})
    # Lets the start's own work end first.
    time.sleep(pause)
    paced_pings, paced_creates, paced_syncs = [], [], []
    probe_folder = os.path.join(home, "reminders/Work/admin")
    for round in range(rounds):
        paced_pings.append(ping())
        time.sleep(pause)
        paced_creates.append(create())
        time.sleep(pause)
        if sync:
            paced_syncs.append(atomic_write(probe_folder, round))
            time.sleep(pause)
    pings = [ping() for _ in range(30)]
    creates = [create() for _ in range(30)]
    figures(f"ping, one call every {pause:g} s", paced_pings)
    figures(f"create_reminder, one call every {pause:g} s", paced_creates)
    figures("ping, back to back", pings)
    figures("create_reminder, back to back", creates)
    if sync:
        print(f"the file system's atomic write, every {pause:g} s: median {statistics.median(paced_syncs):.2f} ms "
              f"(min {min(paced_syncs):.2f}, max {max(paced_syncs):.2f})", flush=True)
finally:
    process.terminate()
    process.wait()
EOF
PYTHONPATH="$here/.." $bus /usr/bin/python3 "$home/driver.py" "$tavlin" "$home" "${PAUSE:-6}" "${ROUNDS:-7}" "${SYNC:-0}" "$watcher"
