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
# With MIDNIGHT set to a number of seconds, the program runs under
# libfaketime, its clock starting that long before a midnight (in UTC), and
# the memory is read once it has crossed the midnight (its own timer moves
# the store to the new day, which fetches every reminder again) and a
# list_reminders and a search after it have settled.
# With CALLS set to a number, that many calls are then made as an assistant
# makes them: rounds of fifteen (list_reminders with and without a search, of
# a scope and a list, get_summary, get_lists, create, update, complete and
# delete), PAUSE seconds apart (default 6: each round finds the data older
# than a tool call accepts, as an assistant's next question after a pause
# does), and the memory is read once they have settled.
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
faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
if [ -n "${MIDNIGHT:-}" ] && [ ! -e "$faketime_library" ]; then
    echo "no $faketime_library (Debian package faketime)" >&2
    exit 1
fi

PYTHONPATH="$here/.." python3 - "$home" "$starts" "$writes" "${SYNC:-0}" "${MIDNIGHT:-0}" "${CALLS:-0}" \
    "${PAUSE:-6}" "$faketime_library" "$tavlin" $beside <<'EOF'
import datetime, json, http.client, os, shutil, statistics, sys, time
from program import start, scheduled_ms

home, starts, writes, synced = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
before_midnight, calls, pause, faketime_library = int(sys.argv[5]), int(sys.argv[6]), float(sys.argv[7]), sys.argv[8]
programs = sys.argv[9:]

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
moments = ("settled", "written", "synced", "midnight", "called")
figures = {program: {moment: [] for moment in moments + ("start",)} for program in programs}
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
        if before_midnight:
            # The program's clock starts before_midnight seconds before the
            # next midnight of UTC; its timers keep the system's steady clock.
            midnight = datetime.datetime.combine(datetime.date.today() + datetime.timedelta(days=1),
                                                 datetime.time(), datetime.timezone.utc)
            begin = midnight - datetime.timedelta(seconds=before_midnight)
            os.environ.update(TZ="UTC", LD_PRELOAD=faketime_library, FAKETIME_DONT_FAKE_MONOTONIC="1",
                              FAKETIME="@" + begin.strftime("%Y-%m-%d %H:%M:%S"))
        launched = time.monotonic()
        process, seconds = start(program, home)
        for name in ("LD_PRELOAD", "FAKETIME", "FAKETIME_DONT_FAKE_MONOTONIC"):
            os.environ.pop(name, None)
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
            connections = [connection]

            def call(tool, arguments):
                connection = connections[-1]
                body = json.dumps({"jsonrpc": "2.0", "id": 1, "method": "tools/call",
                                   "params": {"name": tool, "arguments": arguments}})
                try:
                    connection.request("POST", "/mcp", body, headers)
                    answer = connection.getresponse().read()
                except (ConnectionError, http.client.HTTPException):
                    # The server closes a connection left idle (over the
                    # wait for the midnight): a client connects again.
                    connections.append(http.client.HTTPConnection("127.0.0.1", settings["port"]))
                    connections[-1].request("POST", "/mcp", body, headers)
                    answer = connections[-1].getresponse().read()
                reply = json.loads(answer)
                if "error" in reply or reply["result"].get("isError"):
                    sys.exit(f"{tool} failed: {reply}")
                return reply["result"].get("structuredContent", {})

            def reads():
                call("list_reminders", {"limit": 50})
                call("list_reminders", {"search": "milk"})
            if synced:
                for path, content in originals.items():
                    write_over(path, content.replace(b"SUMMARY:", b"SUMMARY:synced ", 1))
                time.sleep(1)
                settle(process.pid)
                reads()
                settle(process.pid)
                figures[program]["synced"].append(memory(process.pid))
            if before_midnight:
                # Until a few seconds past the midnight by the program's clock.
                left = before_midnight + 3 - (time.monotonic() - launched)
                if left < 2:
                    sys.exit(f"midnight passed before the writes had settled: MIDNIGHT={before_midnight} is too few")
                time.sleep(left)
                settle(process.pid)
                reads()
                settle(process.pid)
                figures[program]["midnight"].append(memory(process.pid))
            if calls:
                created = []

                def create(text):
                    reply = call("create_reminder", {"text": text})
                    created.append(reply["reminders"][0]["id"] if "reminders" in reply else reply["reminder"]["id"])
                for n in range(calls):
                    step = n % 15
                    if step == 0 and n:
                        time.sleep(pause)
                    if step in (0, 6, 11):
                        call("list_reminders", {"limit": 50})
                    elif step in (1, 9):
                        call("list_reminders", {"search": ["milk", "invoice", "no such words"][n % 3]})
                    elif step == 2:
                        call("get_summary", {})
                    elif step == 3:
                        create(f"assistant item {n} friday 10:00 #home")
                    elif step == 4:
                        call("list_reminders", {"scope": "today", "limit": 200})
                    elif step == 5:
                        call("update_reminder", {"id": created[-1], "text": f"assistant item {n} edited saturday 11:00"})
                    elif step == 7:
                        call("list_reminders", {"list": "Groceries", "search": "milk"})
                    elif step == 8:
                        call("complete_reminder", {"id": created[-1]})
                    elif step == 10:
                        call("get_lists", {})
                    elif step == 12:
                        create(f"another item {n} every monday")
                    elif step == 13:
                        call("delete_reminder", {"id": created[-1]})
                    else:
                        call("get_summary", {})
                settle(process.pid)
                figures[program]["called"].append(memory(process.pid))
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
              f"after {writes} writes {written[0]:.1f} MB (anonymous {written[1]:.1f})"
              + "".join(f", {moment} {figures[program][moment][-1][0]:.1f} MB"
                        for moment in ("synced", "midnight", "called") if figures[program][moment]), flush=True)

for program in programs:
    starts = sorted(figures[program]["start"])
    print(f"{program}, start until the port: median {statistics.median(starts):.0f} "
          f"(min {starts[0]:.0f}, max {starts[-1]:.0f}) ms")
    for moment in moments:
        if not figures[program][moment]:
            continue
        rss = sorted(v[0] for v in figures[program][moment])
        anonymous = sorted(v[1] for v in figures[program][moment])
        label = {"settled": "settled", "written": f"after {writes} writes",
                 "synced": f"after a sync of {synced} files and two reads",
                 "midnight": "after a midnight and two reads", "called": f"after {calls} calls"}[moment]
        print(f"{program}, {label}: VmRSS median {statistics.median(rss):.1f} (min {rss[0]:.1f}, max {rss[-1]:.1f}) MB; "
              f"anonymous median {statistics.median(anonymous):.1f} (min {anonymous[0]:.1f}, max {anonymous[-1]:.1f}) MB")
EOF
