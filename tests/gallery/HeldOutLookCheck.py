#!/usr/bin/env python3
"""Held-out look check: contrast that users see, judged from rendered pixels.

Written without sight of the views' own tests. It renders the view gallery
with DejaVu Sans, Lato and Noto Sans (through a fontconfig file of its own,
as a user would set one up) and runs the real program under Xvfb at 1x, 1.5x
and 2x (QT_SCALE_FACTOR), switching the desktop between light and dark while
it runs, through the real desktop portal and its GTK back end (gsettings
org.gnome.desktop.interface color-scheme). Controls are found from the
pictures themselves: a control is where the picture changes when the
keyboard focus comes or goes, a menu is the window that appears, the
scroll thumb is the narrow thing that moves when the list scrolls.

    HeldOutLookCheck.py --gallery PATH/view_gallery --tavlin PATH/tavlin [--work DIR]
                        [--fonts DejaVu,Lato,Noto] [--scales 1,1.5,2]

Skips (exit 77) unless TAVLIN_HELDOUT_LOOK=1. Standard library only, and
ImageMagick's convert/import, Xvfb, xdotool, xwininfo, dbus-daemon,
gsettings and xdg-desktop-portal(-gtk).
"""

import argparse
import collections
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

# ---------------------------------------------------------------- pictures


class Img:
    """An RGBA picture of the screen's area at (ox, oy); rows are bytes,
    four a pixel; pixels are addressed in screen coordinates."""

    def __init__(self, w, h, rows, ox=0, oy=0):
        self.w, self.h, self.rows, self.ox, self.oy = w, h, rows, ox, oy

    @staticmethod
    def load(path, ox=0, oy=0):
        out = subprocess.run(["convert", path, "-depth", "8", "-format", "%w %h\n", "-write", "info:-",
                              "RGBA:-"], check=True, capture_output=True).stdout
        head, _, data = out.partition(b"\n")
        w, h = map(int, head.split()[:2])
        img = Img(w, h, [data[y * w * 4:(y + 1) * w * 4] for y in range(h)], ox, oy)
        img.path = path
        return img

    def px(self, x, y):
        r = self.rows[y - self.oy]
        i = 4 * (x - self.ox)
        return (r[i], r[i + 1], r[i + 2])

    def inside(self, x, y):
        return self.ox <= x < self.ox + self.w and self.oy <= y < self.oy + self.h

    def box(self):
        return (self.ox, self.oy, self.ox + self.w, self.oy + self.h)

    def crop(self, x, y, w, h):
        """The area at screen (x, y), addressed from (0, 0)."""
        x0, y0 = max(self.ox, x), max(self.oy, y)
        x1, y1 = min(self.ox + self.w, x + w), min(self.oy + self.h, y + h)
        return Img(x1 - x0, y1 - y0, [self.rows[yy - self.oy][4 * (x0 - self.ox):4 * (x1 - self.ox)]
                                      for yy in range(y0, y1)])


_lum_cache = {}


def _lin(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    v = _lum_cache.get(rgb)
    if v is None:
        v = 0.2126 * _lin(rgb[0]) + 0.7152 * _lin(rgb[1]) + 0.0722 * _lin(rgb[2])
        _lum_cache[rgb] = v
    return v


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    if la < lb:
        la, lb = lb, la
    return (la + 0.05) / (lb + 0.05)


def changed_pixels(a, b, box=None):
    """The pixels (x, y) of box whose colour differs between a and b."""
    x0, y0, x1, y1 = box if box else a.box()
    x0, y0 = max(x0, a.ox, b.ox), max(y0, a.oy, b.oy)
    x1, y1 = min(x1, a.ox + a.w, b.ox + b.w), min(y1, a.oy + a.h, b.oy + b.h)
    out = []
    for y in range(y0, y1):
        ra, rb = a.rows[y - a.oy], b.rows[y - b.oy]
        sa, sb = ra[4 * (x0 - a.ox):4 * (x1 - a.ox)], rb[4 * (x0 - b.ox):4 * (x1 - b.ox)]
        if sa == sb:
            continue
        for i in range(0, len(sa), 4):
            if sa[i:i + 3] != sb[i:i + 3]:
                out.append((x0 + i // 4, y))
    return out


def components(points, gap):
    """Groups of points closer than `gap` pixels (Chebyshev), with their boxes."""
    pts = set(points)
    seen = set()
    comps = []
    for p in points:
        if p in seen:
            continue
        stack = [p]
        seen.add(p)
        members = []
        while stack:
            x, y = stack.pop()
            members.append((x, y))
            for dy in range(-gap, gap + 1):
                for dx in range(-gap, gap + 1):
                    q = (x + dx, y + dy)
                    if q in pts and q not in seen:
                        seen.add(q)
                        stack.append(q)
        xs = [m[0] for m in members]
        ys = [m[1] for m in members]
        comps.append((members, (min(xs), min(ys), max(xs), max(ys))))
    return comps


def mode_colour(img, pixels):
    count = collections.Counter(img.px(x, y) for x, y in pixels if img.inside(x, y))
    return count.most_common(1)[0][0] if count else (0, 0, 0)


def indicator_contrast(a, b, members, box):
    """WCAG 2.4.13's measure of a change: the contrast between a pixel's two
    states, over an area at least a one-pixel ring round the changed box
    (the highest contrast that so many changed pixels reach)."""
    ratios = sorted((contrast(a.px(x, y), b.px(x, y)) for x, y in members), reverse=True)
    w, h = box[2] - box[0] + 1, box[3] - box[1] + 1
    need = max(1, int(0.9 * (2 * (w + h) - 4)))
    return ratios[min(need, len(ratios)) - 1]


def edge_contrast(img, box, s, keep=None):
    """How well a control's edge stands out from what it is drawn on: along
    each side, the colour just outside the box against the most contrasting
    pixel of a band just inside it; the median over the sides' samples."""
    x0, y0, x1, y1 = box
    out = max(2, round(3 * s))
    depth = max(3, round(6 * s))
    samples = []

    def sample(outside, inside):
        if not img.inside(*outside) or (keep and not keep(*outside)):
            return
        o = img.px(*outside)
        best = 1.0
        for p in inside:
            if img.inside(*p):
                best = max(best, contrast(o, img.px(*p)))
        samples.append(best)

    w, h = x1 - x0 + 1, y1 - y0 + 1
    for x in range(x0 + w // 5, x1 - w // 5 + 1):
        sample((x, y0 - out), [(x, y0 + d) for d in range(-1, depth)])
        sample((x, y1 + out), [(x, y1 - d) for d in range(-1, depth)])
    for y in range(y0 + h // 5, y1 - h // 5 + 1):
        sample((x0 - out, y), [(x0 + d, y) for d in range(-1, depth)])
        sample((x1 + out, y), [(x1 - d, y) for d in range(-1, depth)])
    if not samples:
        return None
    samples.sort()
    return samples[len(samples) // 2]


def glyph_contrasts(img, box, s, min_px=8, max_h=None):
    """Each drawn mark (icon, glyph) in box: (its most contrasting pixel
    against the colour round it, its box). Marks are what differs from the
    area's most common colour."""
    x0, y0, x1, y1 = box
    area = [(x, y) for y in range(y0, y1) for x in range(x0, x1)]
    bg = mode_colour(img, area)
    fg = [(x, y) for x, y in area if img.inside(x, y) and contrast(img.px(x, y), bg) > 1.15]
    result = []
    for members, (bx0, by0, bx1, by1) in components(fg, 1):
        if len(members) < min_px or (max_h and by1 - by0 + 1 > max_h):
            continue
        inside = set(members)
        ring = [(x, y) for y in range(by0 - 2, by1 + 3) for x in range(bx0 - 2, bx1 + 3)
                if (x, y) not in inside and (x < bx0 or x > bx1 or y < by0 or y > by1)]
        local = mode_colour(img, ring)
        best = max(contrast(img.px(x, y), local) for x, y in members)
        result.append((best, (bx0, by0, bx1, by1)))
    return result


# ---------------------------------------------------------------- results


class Results:
    def __init__(self):
        self.rows = collections.defaultdict(list)  # check -> [(value, case)]
        self.notes = []

    def add(self, check, value, case):
        self.rows[check].append((value, case))
        print("%-6s %8.2f  %s" % (check, value, case), flush=True)

    def note(self, text):
        self.notes.append(text)
        print("note:", text, flush=True)


CHECKS = [
    ("focus", 3.0, "a focused control against its unfocused self"),
    ("edge", 3.0, "a control's edge against what it is drawn on"),
    ("thumb", 3.0, "the panel's scroll thumb against its track"),
    ("menu", 3.0, "a menu's edge against what it opens over"),
    ("chips", 0.0, "edit chips' width lost while list suggestions show (px; 0 passes)"),
    ("key", 4.5, "the selected #key text against its selection"),
    ("icons", 3.0, "drawn icons after a live change of look, against what they are on"),
]

# ---------------------------------------------------------------- fonts

FONTS = {
    "DejaVu": ("DejaVu Sans", ["*/Lato-*.ttf", "*/NotoSans-*.ttf"]),
    "Lato": ("Lato", ["*/DejaVuSans.ttf", "*/DejaVuSans-*.ttf", "*/DejaVuSansCondensed*.ttf"]),
    "Noto": ("Noto Sans", ["*/DejaVuSans.ttf", "*/DejaVuSans-*.ttf", "*/DejaVuSansCondensed*.ttf"]),
}


def font_installed(family):
    out = subprocess.run(["fc-list", family], capture_output=True, text=True).stdout
    return bool(out.strip())


def fontconfig_file(work, key):
    """A user's fontconfig file that makes `family` the sans-serif face and the
    face asked for by name (the other faces left out)."""
    family, reject = FONTS[key]
    path = os.path.join(work, "fonts-%s.conf" % key)
    globs = "".join("<glob>%s</glob>" % g for g in reject)
    with open(path, "w") as f:
        f.write("""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>%s</rejectfont></selectfont>
  <match target="pattern"><test qual="any" name="family"><string>DejaVu Sans</string></test>
    <edit name="family" mode="assign" binding="strong"><string>%s</string></edit></match>
  <match target="pattern"><test qual="any" name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>%s</string></edit></match>
</fontconfig>
""" % (globs, family, family))
    got = subprocess.run(["fc-match", "-f", "%{family[0]}", "sans-serif"], capture_output=True, text=True,
                         env=dict(os.environ, FONTCONFIG_FILE=path)).stdout
    if got != family:
        raise RuntimeError("fontconfig file %s gives %r, not %r" % (path, got, family))
    return path


# ---------------------------------------------------------------- gallery


def gallery_checks(res, gallery, work, font, fc):
    out = os.path.join(work, "gallery-" + font)
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([gallery, out], check=True, capture_output=True, env=dict(os.environ, FONTCONFIG_FILE=fc))

    def img(name):
        p = os.path.join(out, name + ".png")
        return Img.load(p) if os.path.exists(p) else None

    # Focus in Settings: the gallery's pictures of a control with the keyboard
    # beside the same view without it.
    for scheme, suffix in (("light", ""), ("dark", "_dark")):
        base = img("preferences_view_general" + suffix)
        for state in ("switch", "count"):
            focused = img("preferences_view_general_focus_%s%s" % (state, suffix))
            if base is None or focused is None or (base.w, base.h) != (focused.w, focused.h):
                continue
            changed = changed_pixels(base, focused)
            for members, box in components(changed, 2):
                if len(members) < 6 or (box[2] - box[0]) * (box[3] - box[1]) > base.w * base.h // 5:
                    continue  # a whole part of the view shown or hidden, not a focus
                case = "gallery %s %s %s focused %s at %s" % (font, scheme, "1x", state, box)
                res.add("focus", indicator_contrast(base, focused, members, box), case)
                e = edge_contrast(base, box, 1)
                if e is not None:
                    res.add("edge", e, case.replace("focused", "unfocused"))

    # The selected #key of list suggestions, against the selection.
    for name in ("suggestions-hover-and-selected", "suggestions-hover-and-selected-dark", "edit-row-suggestions",
                 "edit-row-suggestions-dark", "edit-row-suggestions-one", "edit-row-suggestions-one-dark"):
        im = img(name)
        if im is None:
            continue
        band = selected_band(im, 1)
        if band is None:
            res.add("key", 0.0, "gallery %s %s: no selected row found" % (font, name))
            continue
        y0, y1, colour = band
        # The selection's own width: the run of its colour along the band's
        # second row (above the text); the #key is the text in its right third.
        ym = y0 + 1
        hx0 = hx1 = int(im.w * 0.6)
        while hx0 > 0 and im.px(hx0 - 1, ym) == colour:
            hx0 -= 1
        while hx1 < im.w - 1 and im.px(hx1 + 1, ym) == colour:
            hx1 += 1
        marks = [m for m in glyph_contrasts(im, (max(hx0, int(im.w * 0.65)), y0 + 2, hx1 - 1, y1 - 2), 1, min_px=2)
                 if m[1][3] - m[1][1] >= 3]
        if not marks:
            res.add("key", 0.0, "gallery %s %s: no #key in the selected row %d-%d" % (font, name, y0, y1))
            continue
        # How the text reads: the median of its glyphs' inked pixels.
        values = sorted(m[0] for m in marks)
        res.add("key", values[len(values) // 2], "gallery %s %s 1x, #key of %d glyphs (weakest %.2f) at x %d-%d on %s"
                % (font, name, len(marks), values[0], min(m[1][0] for m in marks), max(m[1][2] for m in marks), hexc(colour)))


def hexc(c):
    return "#%02x%02x%02x" % c


def selected_band(im, s):
    """The selected row: the most saturated band of rows that share one colour
    at 60% of the width, between 16 and 44 px high per scale."""
    x = int(im.w * 0.6)
    bands = []
    start = 0
    for y in range(1, im.h + 1):
        if y == im.h or im.px(x, y) != im.px(x, start):
            if 16 * s <= y - start <= 44 * s:
                c = im.px(x, start)
                bands.append((max(c) - min(c), start, y, c))
            start = y
    if not bands:
        return None
    sat, y0, y1, c = max(bands)
    return (y0, y1, c) if sat >= 20 else None


# ---------------------------------------------------------------- the real program


class Session:
    """Xvfb, a private session bus with the real desktop portal, and Tavlin."""

    def __init__(self, work, tavlin, font_conf, scale, display):
        self.dir = os.path.join(work, "s%s" % display)
        shutil.rmtree(self.dir, ignore_errors=True)
        home = os.path.join(self.dir, "home")
        run = os.path.join(self.dir, "run")
        os.makedirs(home)
        os.makedirs(run, mode=0o700)
        self.scale = scale
        self.procs = []
        self.env = dict(os.environ)
        for k in list(self.env):
            if k.startswith(("XDG_", "DBUS_", "QT_", "WAYLAND")) or k in ("DISPLAY", "GSETTINGS_BACKEND"):
                del self.env[k]
        self.env.update(HOME=home, XDG_RUNTIME_DIR=run, XDG_CONFIG_HOME=home + "/.config",
                        XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                        DISPLAY=":%d" % display, XDG_CURRENT_DESKTOP="GNOME", FONTCONFIG_FILE=font_conf,
                        LANG="en_GB.UTF-8", LC_ALL="en_GB.UTF-8", LANGUAGE="en_GB", TZ="Europe/Amsterdam")
        self.screen = (int(1300 * scale), int(1000 * scale))
        self.spawn(["Xvfb", ":%d" % display, "-screen", "0", "%dx%dx24" % self.screen, "-nolisten", "tcp"])
        self.wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0,
                      "the X server")
        r, w = os.pipe()
        self.buslog = open(os.path.join(self.dir, "bus.log"), "w")
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=%d" % w],
                               env=self.env, pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=self.buslog)
        self.procs.append(bus)
        os.close(w)
        with os.fdopen(r) as f:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = f.readline().strip()
        self.run(["dbus-update-activation-environment", "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                  "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "XDG_CURRENT_DESKTOP"])
        self.set_dark(False)
        self.seed(home)
        tenv = dict(self.env, QT_SCALE_FACTOR=str(scale), QT_QPA_PLATFORM="xcb")
        self.log = open(os.path.join(self.dir, "tavlin.log"), "w")
        self.tavlin = subprocess.Popen([tavlin], env=tenv, stdout=self.log, stderr=subprocess.STDOUT)
        self.procs.append(self.tavlin)
        self.wait_for(lambda: "Tavlin is running" in open(self.log.name).read(), "Tavlin")
        self.run(["xdotool", "mousemove", str(self.screen[0] - 2), str(self.screen[1] - 2)])
        self.shots = 0

    @staticmethod
    def seed(home):
        """Thirty reminders, so that the panel's list scrolls; the first
        overdue one repeats every Monday."""
        root = os.path.join(home, ".local/share/Tavlin/Reminders")
        for folder, name in (("Reminders", "Reminders"), ("Work", "Work")):
            os.makedirs(os.path.join(root, folder), exist_ok=True)
            with open(os.path.join(root, folder, "displayname"), "w") as f:
                f.write(name)
        today = time.strftime("%Y%m%d")
        now = time.time()
        monday = time.strftime("%Y%m%d", time.localtime(now - 86400 * (time.localtime(now).tm_wday or 7)))
        items = [("heldout-0", "Water the plants", monday + "T090000", "RRULE:FREQ=WEEKLY;BYDAY=MO\r\n")]
        items += [("heldout-%d" % i, "Held-out reminder %d" % i, today + "T%02d%02d00" % (8 + i // 4, (i % 4) * 15), "")
                  for i in range(1, 30)]
        for uid, title, due, rule in items:
            with open(os.path.join(root, "Reminders", uid + ".ics"), "w", newline="") as f:
                f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//held-out//EN\r\nBEGIN:VTODO\r\n"
                        "UID:%s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nDUE:%s\r\n%s"
                        "END:VTODO\r\nEND:VCALENDAR\r\n" % (uid, title, due, rule))

    def spawn(self, argv):
        p = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(p)
        return p

    def run(self, argv, **kw):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, **kw)

    @staticmethod
    def wait_for(cond, what, limit=60):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if cond():
                return
            time.sleep(0.1)
        raise RuntimeError("waited in vain for " + what)

    def set_dark(self, dark):
        want = "prefer-dark" if dark else "default"
        self.run(["gsettings", "set", "org.gnome.desktop.interface", "color-scheme", want])
        value = "1" if dark else "0"
        self.wait_for(lambda: self.run(["busctl", "--user", "call", "org.freedesktop.portal.Desktop",
                                        "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                        "Read", "ss", "org.freedesktop.appearance", "color-scheme"]
                                       ).stdout.strip().endswith(value), "the portal's color-scheme")

    def windows(self):
        """Viewable top-level windows: [(id, name, x, y, w, h)]."""
        out = self.run(["xwininfo", "-root", "-children"]).stdout
        found = []
        for line in out.splitlines():
            line = line.strip()
            if not line.startswith("0x"):
                continue
            wid = line.split()[0]
            info = self.run(["xwininfo", "-id", wid]).stdout
            if "IsViewable" not in info:
                continue
            vals = {}
            for l in info.splitlines():
                k, _, v = l.strip().partition(":")
                vals[k] = v.strip()
            try:
                g = (int(vals["Absolute upper-left X"]), int(vals["Absolute upper-left Y"]), int(vals["Width"]),
                     int(vals["Height"]))
            except (KeyError, ValueError):
                continue
            if g[2] < 20 or g[3] < 20:
                continue
            name = line.split('"')[1] if '"' in line else ""
            found.append((wid, name) + g)
        return found

    def tavlin_windows(self):
        return [w for w in self.windows() if w[1] not in ("Dunst", "xdg-desktop-portal-gtk")]

    def shot(self, area=None):
        """The screen, or area (x, y, w, h) of it, once it holds still (two
        pictures alike)."""
        path = os.path.join(self.dir, "shot-%04d.png" % self.shots)
        self.shots += 1
        argv = ["import", "-window", "root"]
        if area:
            argv += ["-crop", "%dx%d+%d+%d" % (area[2], area[3], area[0], area[1]), "+repage"]
        prev = None
        for _ in range(40):
            self.run(argv + [path])
            with open(path, "rb") as f:
                data = f.read()
            if data == prev:
                break
            prev = data
            time.sleep(0.12)
        return Img.load(path, *(area[:2] if area else (0, 0)))

    def shot_after_change(self, before, area):
        """The area once it differs from `before` and holds still; None when
        it does not change within ten seconds."""
        end = time.monotonic() + 10
        while time.monotonic() < end:
            cur = self.shot(area)
            if changed_pixels(before, cur):
                return self.shot(area)
            time.sleep(0.1)
        return None

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "80"] + list(keys))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "60", text])

    def focus(self, wid):
        self.run(["xdotool", "windowfocus", "--sync", str(int(wid, 16))])

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        # The bus's activated services (the portal and its back end) end with their bus.
        self.log.close()
        self.buslog.close()


def geometry(win):
    return win[2:]


def inside_of(area):
    x, y, w, h = area
    return lambda px, py: x <= px < x + w and y <= py < y + h


def focus_walk(res, sess, win, case, steps=30, tabs_until=None):
    """Tab through a window; each change of picture is the focus leaving one
    control and entering the next. Returns the boxes of what changed.
    Controls above `tabs_until` are page tabs, shown by icon and label
    (the icon check), not by an edge."""
    s = sess.scale
    area = geometry(win)
    ww, wh = area[2], area[3]
    keep = inside_of(area)
    prev = sess.shot(area)
    first = prev
    boxes = []
    for i in range(steps):
        sess.key("Tab")
        cur = sess.shot(area)
        changed = changed_pixels(prev, cur)
        if len(changed) > ww * wh // 4:
            res.note("%s, Tab %d: the view moved (%d pixels changed), not measured" % (case, i + 1, len(changed)))
            prev = cur
            continue
        parts = []
        for members, b in components(changed, max(2, round(2 * s))):
            bw, bh = b[2] - b[0] + 1, b[3] - b[1] + 1
            if len(members) < 6 * s * s:
                continue
            if bw <= 2 * s + 1 and bh > 3 * bw:
                continue  # a text caret, blinking
            parts.append((indicator_contrast(prev, cur, members, b), b))
        # One control's change may come in parts (a ring, and a label it
        # reveals): parts within 16 px per scale are one control, shown by
        # its clearest part.
        for group in group_boxes(parts, 16 * s):
            c, b = max(group)
            where = "%s (%s)" % (rel(b, area[0], area[1]), os.path.basename(cur.path))
            res.add("focus", c, "%s, Tab %d, change at %s" % (case, i + 1, where))
            # The control's edge: it is the same box in both pictures, one
            # focused and one not; the lower of the two is what a user must
            # find it by when it has no focus (its focused look is higher).
            es = [e for e in (edge_contrast(prev, b, s, keep), edge_contrast(cur, b, s, keep)) if e is not None]
            if es and not (tabs_until and b[3] < tabs_until):
                res.add("edge", min(es), "%s, Tab %d, control at %s" % (case, i + 1, where))
            boxes.append(b)
        prev = cur
        if i == 0:
            first = cur
        elif not changed_pixels(first, cur):
            break  # round the whole chain
    return boxes


def group_boxes(parts, gap):
    """(value, box) parts gathered into groups whose boxes lie within gap."""
    groups = []
    for p in parts:
        near = [g for g in groups if any(p[1][0] - gap <= q[1][2] and q[1][0] - gap <= p[1][2]
                                         and p[1][1] - gap <= q[1][3] and q[1][1] - gap <= p[1][3] for q in g)]
        merged = [p] + [q for g in near for q in g]
        groups = [g for g in groups if g not in near] + [merged]
    return groups


def rel(b, wx, wy):
    return "%dx%d+%d+%d" % (b[2] - b[0] + 1, b[3] - b[1] + 1, b[0] - wx, b[1] - wy)


def new_window(sess, before):
    ids = {w[0] for w in before}
    for w in sess.tavlin_windows():
        if w[0] not in ids:
            return w
    return None


def activate(sess):
    sess.run(["gdbus", "call", "--session", "--dest", "com.quorvandell.tavlin", "--object-path",
              "/com/quorvandell/tavlin", "--method", "org.freedesktop.Application.Activate", "{}"])


def panel_window(sess):
    wins = []
    sess.wait_for(lambda: wins.extend(w for w in sess.tavlin_windows() if "Settings" not in w[1]) or wins,
                  "the panel", 20)
    return max(wins, key=lambda w: w[4] * w[5])


def close_panel(sess, pan):
    def gone():
        return not [w for w in sess.tavlin_windows() if w[0] == pan[0]]

    sess.key("Escape")
    for _ in range(3):
        if gone():
            return
        sess.key("Escape")
        time.sleep(0.3)
    if not gone():
        activate(sess)  # the entry's command closes an open panel
    sess.wait_for(gone, "the panel to close", 10)


def real_checks(res, sess, font):
    s = sess.scale
    name = "real %s %sx" % (font, s)
    away = ["mousemove", str(sess.screen[0] - 2), str(sess.screen[1] - 2)]

    for dark in (False, True):
        scheme = "dark" if dark else "light"
        sess.set_dark(dark)
        activate(sess)
        pan = panel_window(sess)
        sess.focus(pan[0])
        area = geometry(pan)
        case = "%s %s panel" % (name, scheme)
        focus_walk(res, sess, pan, case, steps=8)

        # The scroll thumb: the list scrolled to its end moves it.
        sess.focus(pan[0])
        sess.key("Down")
        top = sess.shot(area)
        sess.key(*["Down"] * 40)
        end = sess.shot(area)
        found = False
        for members, b in components(changed_pixels(top, end), 1):
            bw, bh = b[2] - b[0] + 1, b[3] - b[1] + 1
            if bw <= 24 * s and bh >= 3 * bw and bh >= 20 * s and b[0] > area[0] + area[2] * 0.8:
                res.add("thumb", indicator_contrast(top, end, members, b), "%s: thumb moved at %s"
                        % (case, rel(b, area[0], area[1])))
                found = True
        if not found:
            res.add("thumb", 0.0, "%s: no scroll thumb moved when the list went to its end" % case)

        # A menu: the selected reminder's (Shift+F10), over the panel.
        sess.key(*["Up"] * 45)  # past the first reminder into the field,
        sess.key("Down")  # and back to the first reminder
        before = sess.tavlin_windows()
        sess.key("shift+F10")
        menu = None
        try:
            sess.wait_for(lambda: new_window(sess, before) is not None, "a menu", 10)
            menu = new_window(sess, before)
        except RuntimeError:
            res.add("menu", 0.0, "%s: Shift+F10 opened no menu" % case)
        if menu:
            mx, my, mw, mh = geometry(menu)
            m = int(8 * s)
            over = sess.shot((mx - m, my - m, mw + 2 * m, mh + 2 * m))
            e = edge_contrast(over, (mx, my, mx + mw - 1, my + mh - 1), s, keep=inside_of(area))
            if e is None:
                res.note("%s: the menu at %s does not open over the panel" % (case, geometry(menu)))
            else:
                res.add("menu", e, "%s: row menu %dx%d" % (case, mw, mh))
            sess.key("Escape")
            sess.wait_for(lambda: new_window(sess, before) is None, "the menu to close", 10)

        # An edit with list suggestions: the chips keep their room.
        sess.key(*["Up"] * 45)
        sess.key("Down", "Return", "End")
        sess.type(" #re")
        sugg = sess.shot(area)
        sess.key("Escape")  # closes the suggestions, keeps the typing
        plain = sess.shot(area)
        chips_check(res, sess, plain, sugg, case)
        sess.key("Escape")  # cancels the edit
        close_panel(sess, pan)

    # Settings, opened from the panel's gear menu.
    sess.set_dark(False)
    activate(sess)
    pan = panel_window(sess)
    settings = open_settings(sess, pan)
    if settings is None:
        res.add("icons", 0.0, "%s: Settings did not open from the panel's gear" % name)
        return
    area = geometry(settings)
    sess.focus(settings[0])

    # The look changed under the open window, each way.
    for dark in (True, False, True, False):
        scheme = "dark" if dark else "light"
        before = sess.shot(area)
        sess.set_dark(dark)
        after = sess.shot_after_change(before, area)
        if after is None:
            res.note("%s Settings did not change when the look changed to %s" % (name, scheme))
            after = sess.shot(area)
        toolbar_icons(res, after, s, "%s Settings, the look changed to %s while open" % (name, scheme))

    # Each page's controls, in light (now) and dark.
    for dark in (False, True):
        scheme = "dark" if dark else "light"
        sess.set_dark(dark)
        tabs, sep = toolbar_icons(None, sess.shot(area), s, "")
        for n, t in enumerate(tabs[:3] or [None]):
            if t is not None:
                sess.run(["xdotool", "mousemove", str((t[0] + t[2]) // 2), str((t[1] + t[3]) // 2), "click", "1"]
                         + away)
            sess.focus(settings[0])
            case = "%s %s Settings page %d" % (name, scheme, n + 1)
            boxes = sorted(set(focus_walk(res, sess, settings, case, tabs_until=sep)))
            if n == 0:
                # Every small square control (the check boxes) clicked, so that
                # what they hide shows (the daily summary's Time), and walked again.
                for b in boxes:
                    bw, bh = b[2] - b[0] + 1, b[3] - b[1] + 1
                    if bw <= 26 * s and bh <= 26 * s and 0.7 <= bw / bh <= 1.4:
                        sess.run(["xdotool", "mousemove", str((b[0] + b[2]) // 2), str((b[1] + b[3]) // 2), "click",
                                  "1"] + away)
                sess.focus(settings[0])
                focus_walk(res, sess, settings, case + " (check boxes flipped)", tabs_until=sep)
                for b in boxes:  # back as they were
                    bw, bh = b[2] - b[0] + 1, b[3] - b[1] + 1
                    if bw <= 26 * s and bh <= 26 * s and 0.7 <= bw / bh <= 1.4:
                        sess.run(["xdotool", "mousemove", str((b[0] + b[2]) // 2), str((b[1] + b[3]) // 2), "click",
                                  "1"] + away)

    # The panel's own icons after the look changed while Tavlin ran.
    for dark in (True, False):
        scheme = "dark" if dark else "light"
        sess.set_dark(dark)
        activate(sess)
        pan = panel_window(sess)
        img = sess.shot(geometry(pan))
        for best, b in glyph_contrasts(img, img.box(), s, min_px=int(20 * s * s)):
            bw, bh = b[2] - b[0] + 1, b[3] - b[1] + 1
            if min(b[0] - img.ox, b[1] - img.oy, img.ox + img.w - 1 - b[2], img.oy + img.h - 1 - b[3]) < 2:
                continue  # the window's own corner against the screen
            if 11 * s <= bw <= 30 * s and 11 * s <= bh <= 30 * s and 0.7 <= bw / bh <= 1.4:
                res.add("icons", best, "%s panel after the look changed to %s, icon at %s"
                        % (name, scheme, rel(b, img.ox, img.oy)))
        close_panel(sess, pan)


def open_settings(sess, pan):
    """The gear is the rightmost mark at the panel's bottom; the first item of
    its menu is Settings."""
    s = sess.scale
    px, py, pw, ph = geometry(pan)
    img = sess.shot(geometry(pan))
    marks = [m for m in glyph_contrasts(img, (px + pw // 2, py + ph - int(24 * s), px + pw, py + ph), s,
                                        min_px=int(10 * s * s))
             if 0.6 <= (m[1][2] - m[1][0] + 1) / (m[1][3] - m[1][1] + 1) <= 1.6
             and m[1][2] < px + pw - 3 and m[1][3] < py + ph - 3]  # not the window's own corner
    if not marks:
        return None
    gear = max(marks, key=lambda m: m[1][2])[1]
    before = sess.tavlin_windows()
    sess.run(["xdotool", "mousemove", str((gear[0] + gear[2]) // 2), str((gear[1] + gear[3]) // 2), "click", "1"])
    sess.wait_for(lambda: new_window(sess, before) is not None, "the gear's menu", 10)
    mx, my, mw, mh = geometry(new_window(sess, before))
    sess.run(["xdotool", "mousemove", str(mx + mw // 3), str(my + int(14 * s)), "click", "1", "mousemove",
              str(sess.screen[0] - 2), str(sess.screen[1] - 2)])
    found = []
    sess.wait_for(lambda: found.extend(w for w in sess.tavlin_windows() if "Settings" in w[1]) or found,
                  "Settings", 20)
    return found[0]


def toolbar_icons(res, shot, s, case):
    """The page icons at the top of Settings, above the first full-width
    line: each page's marks (icon over label) split at their widest row gap;
    an icon's contrast is its most inked pixel against the colour round it.
    Returns (the icons' boxes left to right, the line's y), in screen terms."""
    # The bar may be shaded from top to bottom: each row's own colour, and
    # the bar ends at the first line that stands out from the row above.
    rowc = {}
    for y in range(shot.oy, min(shot.oy + int(80 * s), shot.oy + shot.h)):
        count = collections.Counter(shot.px(x, y) for x in range(shot.ox, shot.ox + shot.w)).most_common(1)[0]
        rowc[y] = count
    sep = shot.oy + int(70 * s)
    for y in range(shot.oy + int(30 * s), min(sep, shot.oy + shot.h)):
        if rowc[y][1] >= 0.9 * shot.w and contrast(rowc[y][0], rowc[y - 1][0]) > 1.08:
            sep = y
            break
    # Each page: a run of columns that hold anything but the bar's colour.
    top = shot.oy + int(2 * s)
    cols = [x for x in range(shot.ox + 1, shot.ox + shot.w - 1)
            if any(contrast(shot.px(x, y), rowc[y][0]) > 1.15 for y in range(top, sep - 1))]
    pages = []
    for x in cols:
        if pages and x - pages[-1][1] <= 6 * s:
            pages[-1][1] = x
        else:
            pages.append([x, x])
    icons = []
    for x0, x1 in pages:
        if x1 - x0 + 1 < 10 * s:
            continue
        # The page's own colour (a chosen page has its own), its marks, less
        # a frame round it, split at their widest gap of rows: icon over label.
        region = [(x, y) for y in range(top, sep - 1) for x in range(x0, x1 + 1)]
        local = mode_colour(shot, region)
        inset = int(5 * s)
        marks = [(x, y) for x, y in region if contrast(shot.px(x, y), local) > 1.3
                 and x0 + inset <= x <= x1 - inset and top + inset <= y < sep - 1 - inset]
        rows = sorted({y for _, y in marks})
        if not rows:
            continue
        gaps = [(rows[i + 1] - rows[i], rows[i]) for i in range(len(rows) - 1)]
        top_end = max(gaps)[1] if gaps and max(gaps)[0] > 1 else rows[-1]
        if top_end - rows[0] + 1 < 8 * s:
            continue  # no icon over this label
        icon = [(x, y) for x, y in marks if y <= top_end]
        best = max(contrast(shot.px(x, y), local) for x, y in icon)
        icons.append((best, (min(x for x, _ in icon), rows[0], max(x for x, _ in icon), top_end)))
    if res is not None:
        if not icons:
            res.add("icons", 0.0, case + ": no page icons found")
        for best, b in icons:
            res.add("icons", best, "%s, page icon at %s" % (case, rel(b, shot.ox, shot.oy)))
    return [b for _, b in icons], sep


def chips_check(res, sess, plain, sugg, case):
    """The edit's second line (chips at the left, a hint at the right): what
    the list suggestions' longer hint takes from the chips. `plain` is the
    same line with the suggestions closed."""
    s = sess.scale
    changed = changed_pixels(plain, sugg)
    comps = [c for c in components(changed, 3) if len(c[0]) > 10
             and not (c[1][2] - c[1][0] + 1 <= 2 * s + 1 and c[1][3] - c[1][1] + 1 > 3 * (c[1][2] - c[1][0] + 1))]
    if not comps:
        res.add("chips", 1e9, "%s: list suggestions did not show" % case)
        return
    # The hint's change is the topmost change the suggestions make (their
    # list is below it).
    members, b = min(comps, key=lambda c: c[1][1])
    y0, y1 = b[1], b[3]
    if y1 - y0 > 40 * s:
        res.add("chips", 1e9, "%s: the chips' line not found (change %s)" % (case, rel(b, plain.ox, plain.oy)))
        return
    # The chips in the plain picture: they are filled and stand taller than
    # the text, so just above the changed text only chips are drawn.
    # The line's own colour is at its start, left of the chips; the list's
    # scroll bar at the right is no chip.
    x_from, x_to = plain.ox + int(4 * s), plain.ox + plain.w - int(16 * s)
    rowbg = plain.px(x_from, y0 - 1)
    runs = []
    for x in range(x_from, x_to):
        if any(plain.px(x, y) != rowbg for y in (y0 - 2, y0 - 1)):
            if runs and runs[-1][1] == x - 1:
                runs[-1][1] = x
            else:
                runs.append([x, x])
    chips = [r for r in runs if r[1] - r[0] + 1 >= 10 * s]
    if not chips:
        res.add("chips", 1e9, "%s: no chips on the edit's line" % case)
        return
    lost = [x for x, y in changed if y0 <= y <= y1 and any(r[0] <= x <= r[1] for r in chips)]
    width = (max(lost) - min(lost) + 1) if lost else 0
    res.add("chips", width, "%s: %d chips over %d px; the suggestions change %d px of them"
            % (case, len(chips), chips[-1][1] - chips[0][0] + 1, width))


# ---------------------------------------------------------------- main


def main():
    if os.environ.get("TAVLIN_HELDOUT_LOOK") != "1":
        print("held-out look check: skipped (set TAVLIN_HELDOUT_LOOK=1 to run it)")
        return SKIP
    ap = argparse.ArgumentParser()
    ap.add_argument("--gallery", required=True)
    ap.add_argument("--tavlin", required=True)
    ap.add_argument("--work")
    ap.add_argument("--fonts", default="DejaVu,Lato,Noto")
    ap.add_argument("--scales", default="1,1.5,2")
    ap.add_argument("--no-real", action="store_true")
    a = ap.parse_args()
    work = a.work or tempfile.mkdtemp(prefix="heldout-look-")
    os.makedirs(work, exist_ok=True)
    res = Results()
    display = 140 + os.getpid() % 200
    for font in a.fonts.split(","):
        if not font_installed(FONTS[font][0]):
            res.note("%s is not installed: left out" % FONTS[font][0])
            continue
        fc = fontconfig_file(work, font)
        gallery_checks(res, a.gallery, work, font, fc)
        if a.no_real:
            continue
        for scale in a.scales.split(","):
            sc = float(scale)
            while os.path.exists("/tmp/.X11-unix/X%d" % display) or os.path.exists("/tmp/.X%d-lock" % display):
                display += 1
            sess = Session(work, a.tavlin, fc, sc if sc != int(sc) else int(sc), display)
            try:
                real_checks(res, sess, font)
            except Exception as e:  # one case that cannot run is reported, the others still run
                res.note("real %s %sx: %s: %s" % (font, scale, type(e).__name__, e))
                res.add("focus", 0.0, "real %s %sx did not finish: %s" % (font, scale, e))
            finally:
                sess.close()
            display += 1

    failed = False
    print("\nheld-out look check (pictures in %s)" % work)
    for key, limit, what in CHECKS:
        rows = res.rows.get(key, [])
        if not rows:
            print("%-6s %s: NOT MEASURED" % (key, what))
            failed = True
            continue
        if key == "chips":
            worst = max(rows)
            ok = worst[0] <= limit
            print("%-6s %s: worst %g over %d cases (%s) -> %s" % (key, what, worst[0], len(rows), worst[1],
                                                                   "pass" if ok else "FAIL"))
        else:
            worst = min(rows)
            ok = worst[0] >= limit
            print("%-6s %s >= %g: min %.2f over %d cases (%s) -> %s" % (key, what, limit, worst[0], len(rows),
                                                                        worst[1], "pass" if ok else "FAIL"))
        bad = [r for r in rows if (r[0] > limit if key == "chips" else r[0] < limit)]
        for v, c in sorted(bad, reverse=(key == "chips"))[:12]:
            print("         %.2f  %s" % (v, c))
        if len(bad) > 12:
            print("         … and %d more below the mark" % (len(bad) - 12))
        failed |= not ok
    for n in res.notes:
        print("note:", n)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
