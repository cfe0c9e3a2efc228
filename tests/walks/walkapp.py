# Shared set-up of the Python walks: the working folder with a copy of the delivered database,
# screenshots, SQL on the walk's database, and the program started over AT-SPI at full size.
# Environment: WORK (the working folder), BUILD (the build folder, default "build"),
# ATSPI_DRIVER_DIR (where atspi_driver.py lies).
import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.environ.get("ATSPI_DRIVER_DIR", "/work/shared/tools"))
from atspi_driver import Gui  # noqa: E402

WORK = os.environ["WORK"]
BIN = os.path.join(os.environ.get("BUILD", "build"), "bin")
SHOTS = os.path.join(WORK, "shots")
os.makedirs(SHOTS, exist_ok=True)
DB = os.path.join(WORK, "tulmo-final.db")
if not os.path.exists(DB):
    subprocess.run(["cp", os.path.join(BIN, "tulmo-final.db"), DB], check=True)
LISTS = ("table", "tree table", "tree", "list")


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)
    print("shot", name)


def sql(q):
    with sqlite3.connect(DB) as c:
        return c.execute(q).fetchall()


def start():
    """Starts the program in WORK; gives the process and its driver once the start panel shows."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    p = subprocess.Popen([os.path.abspath(os.path.join(BIN, "ui-tulmo"))], cwd=WORK, env=env)
    g = Gui(p.pid, trace=True)
    g.find("push button", "Start calculation ...", timeout=30)
    time.sleep(1)
    win = subprocess.run(["xdotool", "search", "--name", "^Tulmo"], capture_output=True, text=True).stdout.split()
    if win:
        subprocess.run(["xdotool", "windowmove", win[0], "0", "0", "windowsize", win[0], "1600", "1000"])
        time.sleep(1)
    return p, g
