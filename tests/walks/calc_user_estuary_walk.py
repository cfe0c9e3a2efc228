#!/usr/bin/python3
# Walk of "User defined estuaries" before any exists, driven over AT-SPI as a screen reader drives
# it: the caption names the level, and the first estuary (a copy of a generic one, saved in the
# estuary editor) fills the calculation window and offers Run. Not run by CI; started as
# calc_follow_walk.py is (WORK, BUILD, ATSPI_DRIVER_DIR), screenshots in $WORK/shots.
import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.environ.get("ATSPI_DRIVER_DIR", "/work/shared/tools"))
from atspi_driver import Gui, _name, _role, enabled  # noqa: E402

WORK = os.environ["WORK"]
BIN = os.path.join(os.environ.get("BUILD", "build"), "bin")
SHOTS = os.path.join(WORK, "shots")
os.makedirs(SHOTS, exist_ok=True)
DB = os.path.join(WORK, "tulmo-final.db")
if not os.path.exists(DB):
    subprocess.run(["cp", os.path.join(BIN, "tulmo-final.db"), DB], check=True)
with sqlite3.connect(DB) as c:
    c.execute("DELETE FROM Environment WHERE Type = 'user'")
LISTS = ("table", "tree table", "tree", "list")


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)
    print("shot", name)


def calc_caption(g):
    return [_name(f) for f in g.frames() if _name(f).startswith("TULMO") or _name(f).startswith("Start calculation")]


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
p = subprocess.Popen([os.path.abspath(os.path.join(BIN, "ui-tulmo"))], cwd=WORK, env=env)
try:
    g = Gui(p.pid, trace=True)
    g.find("push button", "Start calculation ...", timeout=30)
    time.sleep(1)
    win = subprocess.run(["xdotool", "search", "--name", "^Tulmo"], capture_output=True, text=True).stdout.split()
    if win:
        subprocess.run(["xdotool", "windowmove", win[0], "0", "0", "windowsize", win[0], "1600", "1000"])
        time.sleep(1)
    g.press("Start calculation ...")
    g.press("User defined estuaries", role="radio button")
    g.press("OK")
    print("boxes:", g.answer(timeout=4))
    time.sleep(1)
    print("calculation window caption:", calc_caption(g))
    print("Run enabled:", enabled(g.find("push button", "Run")))
    shot("u01_advanced_empty")
    lists = [t for t in g.find_all(LISTS) if _name(t) not in ("Compounds", "Emissions", "Estuaries")]
    g.click_row(lists[-1], index=1)
    g.press("Copy")
    time.sleep(1.5)
    g.press("Save")
    print("save boxes:", g.answer(timeout=4))
    time.sleep(1)
    print("user estuaries stored:", sqlite3.connect(DB).execute(
        "SELECT ID, Description FROM Environment WHERE Type = 'user'").fetchall())
    print("calculation window estuaries:", g.row_texts(g.find(LISTS, "Estuaries")))
    print("calculation window caption:", calc_caption(g))
    print("Run enabled:", enabled(g.find("push button", "Run")))
    shot("u02_first_user_estuary")
    g.press("Run")
    print("run boxes:", g.answer(timeout=20, quiet=3))
    time.sleep(2)
    print("runs:", sqlite3.connect(DB).execute("SELECT RunID, CompoundID, EmisID, EnvirID FROM Run").fetchall())
    shot("u03_after_run")
finally:
    p.terminate()
    p.wait(timeout=10)
