# Walk with a slow engine (not run by CI): two programs on one working folder and another program
# editing a record while a run computes. A presses Run and its engine takes seconds; B presses Run
# meanwhile and must write nothing; sqlite3 changes A's compound during A's engine step: A records
# nothing and says so; A's next Run is recorded. Makes its own folder (under the temporary folder)
# with a copy of the program beside an engine first step that waits 8 s. Run it e.g.:
#   TULMO_BUILD_DIR=build xvfb-run -n 41 -s "-screen 0 1600x1000x24" dbus-run-session -- sh -c \
#     'openbox --sm-disable & /usr/libexec/at-spi-bus-launcher --launch-immediately & sleep 1; \
#      /usr/bin/python3 tests/walks/slow_engine_walk.py'
import os, shutil, subprocess, sys, tempfile, threading, time
sys.path.insert(0, os.environ.get("ATSPI_DRIVER_DIR", "/work/shared/tools"))
from atspi_driver import Gui, log  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(os.path.abspath(os.environ.get("TULMO_BUILD_DIR", os.path.join(ROOT, "build"))), "bin")
TOP = tempfile.mkdtemp(prefix="tulmo-slow-walk-")
BIN, WORK = os.path.join(TOP, "bin"), os.path.join(TOP, "work")
os.makedirs(BIN); os.makedirs(WORK + "/shots")
for name in ("ui-tulmo", "tulmo", "libmervane.so"):
    shutil.copy2(os.path.join(BUILD, name), BIN)
shutil.copytree(os.path.join(BUILD, "help"), os.path.join(BIN, "help"))
shutil.copy2(os.path.join(BUILD, "corvix1"), os.path.join(BIN, "corvix1.real"))
with open(os.path.join(BIN, "corvix1"), "w") as f:
    f.write('#!/bin/sh\nsleep 8\nexec "$(dirname "$0")/corvix1.real" "$@"\n')
os.chmod(os.path.join(BIN, "corvix1"), 0o755)
DB = os.path.join(WORK, "tulmo-final.db")
shutil.copy2(os.path.join(BUILD, "tulmo-final.db"), DB)
log("walk folder:", TOP)

def sql(q):
    return subprocess.run(["sqlite3", DB, q], capture_output=True, text=True).stdout.strip()

def shot(n):
    subprocess.run(["import", "-window", "root", f"{WORK}/shots/{n}.png"]); log("shot", n)

def start(tag):
    xdg = f"{TOP}/xdg-{tag}"; os.makedirs(xdg, mode=0o700)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=xdg)
    p = subprocess.Popen([f"{BIN}/ui-tulmo"], cwd=WORK, env=env, stdout=open(f"{TOP}/{tag}.log", "w"),
                         stderr=subprocess.STDOUT)
    g = Gui(p.pid)
    g.find("push button", "Start calculation ...", timeout=30)
    return p, g

def open_calc(g):
    g.press("Start calculation ...")
    time.sleep(1)
    g.press("OK")
    time.sleep(2)

pa, a = start("a")
pb, b = start("b")
open_calc(a)
open_calc(b)

# A: Run; its first box answered, the slow engine step starts.
a.press("Run")
log("A boxes:", a.answer(timeout=20, stop_after="Checking input data"))
time.sleep(1)
# B: Run while A computes.
b.press("Run")
log("B boxes:", b.answer(timeout=10))
log("files while A computes:", sorted(os.listdir(WORK)))
# Another program changes A's compound while A's engine computes.
sql("UPDATE Compounds SET CmpSol = CmpSol * 2 WHERE CmpID = 1")
shot("s01_during_run")
log("A boxes:", a.answer(timeout=30))
log("runs after the change:", sql("SELECT RunID, CompoundID FROM Run"))
log("files:", sorted(x for x in os.listdir(WORK) if x[0].isdigit() or x.startswith("tulmo.map") or x.endswith(".wrk")))
# A again, nothing changed meanwhile: recorded.
a.press("Run")
log("A boxes:", a.answer(timeout=40))
time.sleep(2)
shot("s02_recorded")
log("runs:", sql("SELECT RunID, CompoundID, EnvirID, EmisID FROM Run"))
log("files:", sorted(x for x in os.listdir(WORK) if x[0].isdigit()))
for p in (pa, pb):
    p.terminate(); p.wait(10)
