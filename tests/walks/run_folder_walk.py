#!/usr/bin/python3
# Walk of two users' programs on one working folder and database: A picks Cadmium and presses Run,
# and stands at its first box; B picks Lindane and presses Run (by a real click): B writes nothing
# and says that another calculation runs in the folder. A finishes and records run 1 on Cadmium;
# B presses Run again and records run 2 on Lindane. Then A calculates Copper, which another program
# (sqlite3) deletes while A's first box stands: no run is recorded and the box names Copper. Not run
# by CI. Each program has a runtime folder of its own (its own instance lock), as two users have.
# Run it as the tools' README says:
#   WORK=$(mktemp -d) BUILD=build ATSPI_DRIVER_DIR=/work/shared/tools xvfb-run -n 71 \
#     -s "-screen 0 1600x1000x24" dbus-run-session -- sh -c 'openbox --sm-disable & \
#     /usr/libexec/at-spi-bus-launcher --launch-immediately & sleep 1; /usr/bin/python3 tests/walks/run_folder_walk.py'
# Prints what it sees; screenshots land in $WORK/shots. The folder stays for a look.
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from walkapp import BIN, DB, LISTS, WORK, shot, sql  # noqa: E402
from atspi_driver import Gui, _name, _role, walk  # noqa: E402


def start(user, left):
    """Starts a program in WORK with a runtime folder of its own, its main window on one half of the
    screen (real clicks must reach the program meant); gives the process and its driver."""
    runtime = os.path.join(WORK, "xdg-" + user)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=runtime)
    log = open(os.path.join(WORK, "app-" + user + ".log"), "w")
    p = subprocess.Popen([os.path.abspath(os.path.join(BIN, "ui-tulmo"))], cwd=WORK, env=env, stdout=log,
                         stderr=subprocess.STDOUT)
    g = Gui(p.pid, trace=True)
    g.find("push button", "Start calculation ...", timeout=30)
    time.sleep(1)
    found = subprocess.run(["xdotool", "search", "--all", "--pid", str(p.pid), "--name", "^Tulmo"], capture_output=True,
                           text=True).stdout.split()
    for win in found:
        subprocess.run(["xdotool", "windowmove", win, str(left), "0", "windowsize", win, "800", "1000"])
    time.sleep(1)
    return p, g


def calculation_window(g, compound):
    g.press("Start calculation ...")
    g.press("OK")
    print("boxes on opening:", g.answer(timeout=2))
    g.click_row(g.find(LISTS, "Compounds"), compound)
    time.sleep(0.5)


def box_texts(g):
    return [" | ".join(_name(x) for x in walk(b) if _role(x) == "label" and _name(x)) for b in g.boxes_showing()]


def map_title(run_id):
    path = os.path.join(WORK, "%d.map" % run_id)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read(160).decode("latin-1").strip()


print("work folder:", WORK, "database:", DB)
a, ga = start("a", 0)
b, gb = start("b", 800)
try:
    # A: Cadmium, Run; it stands at its first box, holding the folder.
    calculation_window(ga, 4)
    ga.press("Run")
    time.sleep(2)
    print("A stands at:", box_texts(ga))
    shot("w01_a_at_its_first_box")

    # B: Lindane, Run by a real click while A's run holds the folder.
    calculation_window(gb, 1)
    before = sorted(os.listdir(WORK))
    gb.click(gb.find("push button", "Run"))
    time.sleep(2)
    print("B says:", box_texts(gb))
    shot("w02_b_refused")
    print("B's boxes:", gb.answer(timeout=5))
    after = sorted(os.listdir(WORK))
    print("files B added or removed:", sorted(set(before) ^ set(after)))

    # A answers its boxes and records its run.
    print("A's boxes:", ga.answer(timeout=30, quiet=3))
    time.sleep(2)
    shot("w03_a_recorded")
    print("runs after A:", sql("SELECT RunID, CompoundID, RunDescription FROM Run"))

    # B calculates again, now that the folder is free.
    gb.press("Run")
    print("B's boxes:", gb.answer(timeout=30, quiet=3))
    time.sleep(2)
    shot("w04_b_recorded")
    print("runs after B:", sql("SELECT RunID, CompoundID, RunDescription FROM Run"))
    for run_id, _, _ in sql("SELECT RunID, CompoundID, RunDescription FROM Run"):
        print("map of run %d titled:" % run_id, map_title(run_id))

    # A calculates Copper; another program (sqlite3) deletes Copper while A's first box stands.
    calculation_window(ga, 5)
    ga.press("Run")
    time.sleep(2)
    print("A stands at:", box_texts(ga))
    subprocess.run(["sqlite3", DB, "DELETE FROM Compounds WHERE CmpID = 5"], check=True)
    print("A's boxes:", ga.answer(timeout=30, quiet=3))
    time.sleep(1)
    shot("w05_a_copper_went")
    print("runs after Copper went:", sql("SELECT RunID, CompoundID FROM Run"))
    print("files of run 3:", [f for f in os.listdir(WORK) if f.startswith("3")], "tulmo.map:",
          os.path.exists(os.path.join(WORK, "tulmo.map")))
finally:
    for p in (a, b):
        p.terminate()
        p.wait(timeout=10)
