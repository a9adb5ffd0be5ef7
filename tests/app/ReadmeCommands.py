#!/usr/bin/env python3
"""The commands the README and its pages give, run as a reader runs them.

Each case first finds its command in the page word for word, so that a page
that changes its command fails here until the case follows it, then runs it
in a home folder of its own with the program just built, and checks what the
page says comes of it.
"""

import argparse
import datetime
import json
import os
import pathlib
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ARGS = None


def page(name):
    return (pathlib.Path(ARGS.source) / name).read_text(encoding="utf-8")


def command_in(name, command):
    """The command as it stands in the page: fails the case when it is not there."""
    # A command broken over lines with a backslash is one command.
    text = page(name).replace("\\\n", " ")
    flat = " ".join(text.split())
    if " ".join(command.split()) not in flat:
        raise AssertionError(f"{name} no longer gives: {command}")
    return command


class Home:
    """A home folder of its own, with the XDG folders under it unset."""

    def __init__(self):
        self.dir = tempfile.TemporaryDirectory(prefix="readme-")
        self.path = pathlib.Path(self.dir.name)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("XDG_") and k not in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")}
        self.env["HOME"] = str(self.path)
        self.env["QT_QPA_PLATFORM"] = "offscreen"
        self.env["LANGUAGE"] = "en"
        self.env["LANG"] = "C.UTF-8"

    def run(self, command, **kwargs):
        return subprocess.run(["bash", "-c", command], cwd=self.path, env=self.env, capture_output=True,
                              text=True, timeout=ARGS.timeout, **kwargs)

    def end_its_tavlins(self):
        """Ends every Tavlin started over this home, as a user's Ctrl+C would."""
        mine = []
        for proc in pathlib.Path("/proc").iterdir():
            if not proc.name.isdigit():
                continue
            try:
                environ = (proc / "environ").read_bytes().split(b"\0")
                exe = os.readlink(proc / "exe")
            except OSError:
                continue
            if f"HOME={self.path}".encode() in environ and os.path.basename(exe).startswith("tavlin"):
                mine.append(int(proc.name))
        for pid in mine:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + ARGS.timeout
        while mine and time.monotonic() < deadline:
            mine = [pid for pid in mine if pathlib.Path(f"/proc/{pid}").exists()
                    and "Z" not in pathlib.Path(f"/proc/{pid}/stat").read_text().split()[2:3]]
            time.sleep(0.05)

    def close(self):
        self.end_its_tavlins()
        self.dir.cleanup()


def readings(home, lines, lists=()):
    """--parse-json's reading of each (language, line)."""
    batch = home.path / "lines.tsv"
    batch.write_text("".join(f"{i}\t{lang}\t{text}\n" for i, (lang, text) in enumerate(lines)), encoding="utf-8")
    command = [ARGS.binary, "--parse-json", str(batch)]
    if lists:
        command += ["--parse-lists", ",".join(lists)]
    done = subprocess.run(command, env=home.env, capture_output=True, text=True, timeout=ARGS.timeout)
    assert done.returncode == 0, done.stderr
    report = json.loads(done.stdout)
    return {row["id"]: row["parts"][0]["det"] for row in report["results"]}


class QuickAdd(unittest.TestCase):
    def setUp(self):
        self.home = Home()

    def tearDown(self):
        self.home.close()

    def test_the_parse_example_reads_as_the_page_says(self):
        command = command_in("README.md", 'tavlin --parse "dentist friday at quarter past 3 !! @clinic"')
        done = self.home.run(command.replace("tavlin", shlex.quote(ARGS.binary), 1))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('title: "dentist"', done.stdout)
        self.assertIn("locationName: clinic", done.stdout.replace('"', ""))

    def test_the_table_of_lines_reads_as_the_page_says(self):
        text = page("README.md")
        today = datetime.date.today()
        # line in the table, its language, the title, the weekday, the time or None, the list, a check of the day
        rows = [
            ("dentist friday at quarter past 3 !! @clinic", "en", "dentist", "Fri", "15:15", None, None),
            ("call mum tomorrow 17:00 #family", "en", "call mum", None, "17:00", "Family",
             lambda d: d == today + datetime.timedelta(days=1)),
            ("water the plants every 3 days", "en", "water the plants", None, None, None, None),
            ("Zahnarzt übernächsten Montag um 9", "de", "Zahnarzt", "Mon", "09:00", None,
             lambda d: 7 < (d - today).days <= 14),
            ("dîner chez Paul vendredi en huit à 20h", "fr", "dîner chez Paul", "Fri", "20:00", None,
             lambda d: 7 < (d - today).days <= 14),
            ("reunión el primer lunes de abril", "es", "reunión", "Mon", None, None,
             lambda d: d.month == 4 and d.day <= 7),
        ]
        for line, *_ in rows:
            self.assertIn(f"`{line}`", text, "the README's table of lines changed: follow it here")
        # The first minute's line.
        self.assertIn("Type `dentist friday at 3` and press Return", " ".join(text.split()))
        rows.append(("dentist friday at 3", "en", "dentist", "Fri", "15:00", None, None))
        got = readings(self.home, [(lang, line) for line, lang, *_ in rows], lists=["Family", "Reminders"])
        for i, (line, lang, title, weekday, clock, list_name, day_check) in enumerate(rows):
            with self.subTest(line=line):
                reading = got[str(i)]
                self.assertEqual(reading["title"], title)
                deadline = reading.get("deadline")
                if weekday or clock or day_check:
                    self.assertIsNotNone(deadline, reading)
                    day = datetime.date.fromisoformat(deadline.split()[1])
                    if weekday:
                        self.assertTrue(deadline.startswith(weekday), deadline)
                    if clock:
                        self.assertTrue(deadline.endswith(clock), deadline)
                    if day_check:
                        self.assertTrue(day_check(day), deadline)
                if list_name:
                    self.assertEqual(reading.get("list"), list_name)


class Install(unittest.TestCase):
    """make install as the README gives it, into a home of its own."""

    def setUp(self):
        self.home = Home()

    def tearDown(self):
        self.home.close()

    def install(self):
        command = command_in("README.md", "make install")
        # The same rule, with the build this test runs in standing for the
        # Release one, so that nothing is built again.
        done = self.home.run(f"{command} -C {shlex.quote(ARGS.source)} BUILD_RELEASE={shlex.quote(ARGS.build)}")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return self.home.path / ".local"

    def test_make_install_puts_the_program_and_its_menu_entry_where_the_page_says(self):
        prefix = self.install()
        self.assertTrue((prefix / "bin/tavlin").is_file())
        self.assertTrue((prefix / "share/applications/com.quorvandell.tavlin.desktop").is_file())
        self.assertTrue((prefix / "share/dbus-1/services/com.quorvandell.tavlin.service").is_file())

    def test_the_mcp_checks_print_what_the_page_says(self):
        self.install()
        settings = self.home.path / ".config/Tavlin"
        settings.mkdir(parents=True)
        (settings / "settings.json").write_text('{"mcpEnabled": true}')
        ping = command_in("docs/ai-tools.md",
                          """echo '{"jsonrpc":"2.0","id":1,"method":"ping"}' | ~/.local/bin/tavlin --mcp""")
        done = self.home.run(ping)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip(), '{"id":1,"jsonrpc":"2.0","result":{}}', done.stderr)
        create = command_in("docs/ai-tools.md", "echo '{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/call\","
                            "\"params\":{\"name\":\"create_reminder\",\"arguments\":{\"text\":\"dentist friday at "
                            "quarter past 3 !! @clinic\"}}}' | ~/.local/bin/tavlin --mcp")
        done = self.home.run(create)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Created: dentist · due ", done.stdout)
        self.assertIn("medium priority · at clinic · in Reminders [", done.stdout)
        files = list((self.home.path / ".local/share/Tavlin/Reminders/Reminders").glob("*.ics"))
        self.assertEqual(len(files), 1)
        self.assertIn("SUMMARY:dentist", files[0].read_text())


class Selection(unittest.TestCase):
    """The gdbus call the running page gives, on a session bus of the test's own."""

    def test_a_script_adds_text_as_the_page_says(self):
        home = Home()
        try:
            command = command_in("docs/running.md",
                                 "gdbus call --session --dest com.quorvandell.tavlin --object-path "
                                 "/com/quorvandell/tavlin --method com.quorvandell.tavlin.Services.AddToTavlin "
                                 "\"'buy milk tomorrow'\"")
            script = (f"{shlex.quote(ARGS.binary)} & "
                      "gdbus wait --session --timeout 60 com.quorvandell.tavlin && " + command)
            done = home.run(f"dbus-run-session -- bash -c {shlex.quote(script + '; s=$?; kill %1; wait; exit $s')}")
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertIn("()", done.stdout)
        finally:
            home.close()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--timeout", type=float, default=120)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
