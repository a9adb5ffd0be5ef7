#!/bin/sh
# The resident memory of a headless Release Tavlin over COUNT reminders of
# bench/store/make_vdir.py: once its start's work has settled (a second with
# next to no processor time), and again once WRITES create_reminder calls
# back to back have settled. Each of STARTS starts begins from the same
# files: those the writes added are removed before the next. With BESIDE set
# to another build folder, its program takes every other start over the same
# files, so that both are measured in the same run.
# With SYNC set to a number, that many files are then retitled as a sync
# writes them (a temporary file renamed over each), and the memory is read
# once that has settled and a list_reminders and a search after it have:
# more than 64 files at once take the store down the fetch of every reminder.
#   bench/mcp/settled-memory.sh [build folder, default build/release] [COUNT, 100000] [STARTS, 8] [WRITES, 200]
# Prints each start's time until mcp.json names the port, its VmRSS and the
# anonymous part of that (heap and stacks), then per build the median, min
# and max. Needs python3. Every request goes to
# 127.0.0.1.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../program.sh"
count=${2:-100000}
starts=${3:-8}
writes=${4:-200}
trap 'rm -rf "$home"' EXIT INT TERM
make_store "$count" mcp
beside=
if [ -n "${BESIDE:-}" ]; then
    beside="$BESIDE/src/app/tavlin"
    [ -x "$beside" ] || { echo "no $beside" >&2; exit 1; }
fi
export QT_QPA_PLATFORM=offscreen

PYTHONPATH="$here/.." python3 - "$home" "$starts" "$writes" "${SYNC:-0}" "$tavlin" $beside <<'EOF'
import json, http.client, os, shutil, statistics, sys, time
from program import start, scheduled_ms

home, starts, writes, synced, programs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:]

def memory(pid):
    fields = {}
    for line in open(f"/proc/{pid}/status"):
        name, _, value = line.partition(":")
        if name in ("VmRSS", "RssAnon"):
            fields[name] = int(value.split()[0]) / 1024
    return fields["VmRSS"], fields["RssAnon"]

def settle(pid):
    # Until a second passes with next to no processor time.
    while True:
        before = scheduled_ms(pid)[0]
        time.sleep(1)
        if scheduled_ms(pid)[0] - before < 5:
            return

def files():
    return {os.path.join(folder, name) for folder, _, names in os.walk(os.path.join(home, "reminders"))
            for name in names}

made = files()
figures = {program: {"settled": [], "written": [], "synced": [], "start": []} for program in programs}
# The files a sync retitles, and what they held, to be put back after each start.
originals = {path: open(path, "rb").read() for path in sorted(p for p in made if p.endswith(".ics"))[:synced]}

def write_over(path, content):
    with open(path + ".tmp", "wb") as temporary:
        temporary.write(content)
    os.rename(path + ".tmp", path)
for run in range(starts):
    for program in programs:
        for added in files() - made:
            os.remove(added)
        shutil.rmtree(os.path.join(home, "data"), ignore_errors=True)
        os.makedirs(os.path.join(home, "data"))
        process, seconds = start(program, home)
        try:
            settle(process.pid)
            settled = memory(process.pid)
            settings = json.load(open(os.path.join(home, "data/Tavlin/mcp.json")))
            connection = http.client.HTTPConnection("127.0.0.1", settings["port"])
            headers = {"Content-Type": "application/json", "Authorization": "Bearer " + settings["token"]}
            for n in range(writes):
                body = json.dumps({"jsonrpc": "2.0", "id": 1, "method": "tools/call",
                                   "params": {"name": "create_reminder",
                                              "arguments": {"text": f"memory item {n} tomorrow 9:00"}}})
                connection.request("POST", "/mcp", body, headers)
                if "error" in json.loads(connection.getresponse().read()):
                    sys.exit("create_reminder failed")
            settle(process.pid)
            written = memory(process.pid)
            if synced:
                for path, content in originals.items():
                    write_over(path, content.replace(b"SUMMARY:", b"SUMMARY:synced ", 1))
                time.sleep(1)
                settle(process.pid)
                for arguments in ({"limit": 50}, {"search": "milk"}):
                    body = json.dumps({"jsonrpc": "2.0", "id": 1, "method": "tools/call",
                                       "params": {"name": "list_reminders", "arguments": arguments}})
                    connection.request("POST", "/mcp", body, headers)
                    connection.getresponse().read()
                settle(process.pid)
                figures[program]["synced"].append(memory(process.pid))
        finally:
            process.terminate()
            process.wait()
            for path, content in originals.items():
                write_over(path, content)
        figures[program]["settled"].append(settled)
        figures[program]["written"].append(written)
        figures[program]["start"].append(seconds * 1000)
        print(f"{program} start {run + 1}: port after {seconds * 1000:.0f} ms, "
              f"settled {settled[0]:.1f} MB (anonymous {settled[1]:.1f}), "
              f"after {writes} writes {written[0]:.1f} MB (anonymous {written[1]:.1f})", flush=True)

for program in programs:
    starts = sorted(figures[program]["start"])
    print(f"{program}, start until the port: median {statistics.median(starts):.0f} "
          f"(min {starts[0]:.0f}, max {starts[-1]:.0f}) ms")
    for moment in ("settled", "written", "synced"):
        if not figures[program][moment]:
            continue
        rss = sorted(v[0] for v in figures[program][moment])
        anonymous = sorted(v[1] for v in figures[program][moment])
        label = {"settled": "settled", "written": f"after {writes} writes",
                 "synced": f"after a sync of {synced} files and two reads"}[moment]
        print(f"{program}, {label}: VmRSS median {statistics.median(rss):.1f} (min {rss[0]:.1f}, max {rss[-1]:.1f}) MB; "
              f"anonymous median {statistics.median(anonymous):.1f} (min {anonymous[0]:.1f}, max {anonymous[-1]:.1f}) MB")
EOF
