#!/bin/sh
# What a change another program makes costs the running program: a Release
# Tavlin with its tray (a private X display, Xvfb and openbox, a session bus
# with the stand-in tray of bench/panel/tray_watcher.py) over COUNT reminders
# of bench/store/make_vdir.py. Each round writes a file due today into a list
# as a sync does (a temporary file renamed in), waits until the tray's tooltip
# counts it, retitles it the same way, removes it and waits until the tooltip
# no longer counts it; then removes a reminder of the store due today (from
# the middle of the list, so that the reminders after it move) and writes it
# back, each until the tooltip follows; then retitles a repeating reminder of
# the store (out of its series) and gives it its title back. For each kind
# of change it prints the
# program's processor time (every thread's, from /proc/PID/task/*/schedstat)
# from the write until a second after it, less the same second of an idle
# program (measured between the rounds), and the wall time until the tooltip
# changed (which includes the store's 0.3 s wait for more changes).
#   bench/app/outside-change.sh [build folder, default build/release] [COUNT, 50000] [ROUNDS, 15]
# Needs the system's python3 with python3-dbus, python3-gi, Xvfb and openbox.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../program.sh"
. "$here/../panel/x-display.sh"
count=${2:-50000}
rounds=${3:-15}
make_store "$count"

start_x_display

cat > "$home/driver.py" <<'EOF'
import datetime, os, statistics, subprocess, sys, time, uuid
import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib
from program import scheduled_ms

tavlin, home, watcher, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
tooltips = []
bus.add_signal_receiver(lambda *_: tooltips.append(time.perf_counter()), signal_name="NewToolTip",
                        dbus_interface="org.kde.StatusNotifierItem")
context = GLib.MainContext.default()

def serve(seconds, until=lambda: False):
    end = time.perf_counter() + seconds
    while time.perf_counter() < end and not until():
        context.iteration(False)
        time.sleep(0.0005)
    return until()

def processor_ms(pid):
    return scheduled_ms(pid)[0]

tray = subprocess.Popen(["/usr/bin/python3", watcher], stdout=subprocess.PIPE)
tray.stdout.readline()
program = subprocess.Popen([tavlin], stderr=open(os.path.join(home, "stderr"), "w"), stdout=subprocess.DEVNULL)
try:
    if not serve(120, lambda: len(tooltips) > 0):
        sys.exit("the tray never showed a tooltip")
    # The start's own work ends first: until a second passes with next to no processor time.
    while True:
        before = processor_ms(program.pid)
        serve(1)
        if processor_ms(program.pid) - before < 5:
            break

    folder = os.path.join(home, "reminders/Personal/home")
    today = datetime.date.today().strftime("%Y%m%d")

    def write(uid, title):
        temporary = os.path.join(folder, f".{uid}.tmp")
        with open(temporary, "w") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\n"
                    f"UID:{uid}\r\nSUMMARY:{title}\r\nDUE;VALUE=DATE:{today}\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
        os.rename(temporary, os.path.join(folder, uid + ".ics"))

    # Reminders of the store itself due today (their removal changes the tooltip), that do not repeat.
    due_today = []
    for name in sorted(os.listdir(folder)):
        text = open(os.path.join(folder, name)).read() if name.endswith(".ics") else ""
        if f"DUE;VALUE=DATE:{today}" in text and "RRULE" not in text and "STATUS:COMPLETED" not in text:
            due_today.append((name, text))
    if len(due_today) < rounds:
        sys.exit("too few reminders due today")
    # Spread over the folder, so that most stand in the middle of the store.
    due_today = due_today[::len(due_today) // rounds][:rounds]
    # Open reminders of the store that repeat and have a due date, spread the same way.
    repeating = []
    for name in sorted(os.listdir(folder)):
        text = open(os.path.join(folder, name), newline="").read() if name.endswith(".ics") else ""
        if "RRULE" in text and "\r\nDUE" in text and "STATUS:COMPLETED" not in text:
            repeating.append((name, text))
    if len(repeating) < rounds:
        sys.exit("too few repeating reminders")
    repeating = repeating[::len(repeating) // rounds][:rounds]

    kinds = ("added", "retitled", "removed", "one of the store removed", "written back",
             "a repeating one retitled", "its title back")
    costs = {kind: [] for kind in kinds + ("idle",)}
    reaches = {kind: [] for kind in ("added", "removed", "one of the store removed", "written back")}

    def measure(kind, change, counted):
        seen = len(tooltips)
        start = processor_ms(program.pid)
        began = time.perf_counter()
        change()
        if counted:
            if not serve(20, lambda: len(tooltips) > seen):
                sys.exit(f"the tray never counted the change ({kind})")
            reaches[kind].append((tooltips[seen] - began) * 1000)
        serve(began + 1 - time.perf_counter())
        costs[kind].append(processor_ms(program.pid) - start)

    def write_back(name, text):
        temporary = os.path.join(folder, "." + name + ".tmp")
        with open(temporary, "w", newline="") as f:
            f.write(text)
        os.rename(temporary, os.path.join(folder, name))

    for run in range(rounds):
        uid = str(uuid.uuid4())
        name, text = due_today[run]
        measure("idle", lambda: None, False)
        measure("added", lambda: write(uid, f"written elsewhere {run}"), True)
        measure("retitled", lambda: write(uid, f"written elsewhere {run}, retitled"), False)
        measure("removed", lambda: os.remove(os.path.join(folder, uid + ".ics")), True)
        measure("one of the store removed", lambda: os.remove(os.path.join(folder, name)), True)
        measure("written back", lambda: write_back(name, text), True)
        name, text = repeating[run]
        measure("a repeating one retitled",
                lambda: write_back(name, text.replace("SUMMARY:", "SUMMARY:retitled elsewhere ")), False)
        measure("its title back", lambda: write_back(name, text), False)
    idle = statistics.median(costs["idle"])
    print(f"idle second: median {idle:.2f} ms of processor (min {min(costs['idle']):.2f}, "
          f"max {max(costs['idle']):.2f})")
    for kind in kinds:
        values = sorted(v - idle for v in costs[kind])
        print(f"{kind}: n={len(values)} processor per change, less an idle second: min {values[0]:.2f} "
              f"median {statistics.median(values):.2f} max {values[-1]:.2f} ms", end="")
        if kind in reaches:
            print(f"; until the tooltip counted it: median {statistics.median(reaches[kind]):.0f} ms", end="")
        print()
finally:
    program.terminate()
    program.wait()
    tray.terminate()
EOF
PYTHONPATH="$here/.." setsid dbus-run-session -- /usr/bin/python3 "$home/driver.py" "$tavlin" "$home" "$here/../panel/tray_watcher.py" "$rounds"
