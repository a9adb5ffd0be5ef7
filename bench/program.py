"""What the scripts that run the program itself share: its start until
mcp.json names the port, and the time its threads spent on a processor."""

import glob
import os
import subprocess
import sys
import time


def start(tavlin, home, limit=30):
    """Starts the program (its errors to HOME/stderr) and waits until
    HOME/data/Tavlin/mcp.json names the port: the process, and the seconds
    that took."""
    configuration = os.path.join(home, "data/Tavlin/mcp.json")
    begin = time.monotonic()
    process = subprocess.Popen([tavlin], stderr=open(os.path.join(home, "stderr"), "w"), stdout=subprocess.DEVNULL)
    while True:
        try:
            if '"port"' in open(configuration).read():
                return process, time.monotonic() - begin
        except OSError:
            pass
        if process.poll() is not None or time.monotonic() - begin > limit:
            process.kill()
            sys.exit(f"no port after {time.monotonic() - begin:.0f} s")
        time.sleep(0.001)


def scheduled_ms(pid):
    """Every thread's time on a processor, and its time ready to run but
    waiting for one (/proc/PID/task/*/schedstat), in milliseconds."""
    running = waiting = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            fields = open(path).read().split()
        except OSError:
            continue
        running += int(fields[0])
        waiting += int(fields[1])
    return running / 1e6, waiting / 1e6
