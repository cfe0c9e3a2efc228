# Walk over AT-SPI of a run on an estuary whose record another program changed (river flow 0.005
# m3/s and the salinity option, its figures left as they were): the salinity chart's ticks, the
# hidden biota options pressed by their actions, and the report with the figures the run computed.
# Not run by CI. Run it as run_shown_walk.py says (DISPLAY_NUM picks the display).
import glob, os, subprocess, sys, tempfile, time, shutil
sys.path.insert(0, os.environ.get("ATSPI_DRIVER_DIR", "../shared/tools"))
from atspi_driver import Gui, walk, _role, _name, log, wait_for, enabled

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = os.path.join(os.path.abspath(os.environ.get("TULMO_BUILD_DIR", os.path.join(ROOT, "build"))), "bin")
WORK = tempfile.mkdtemp(prefix="tulmo-walk.")
SHOTS = os.path.join(WORK, "shots")
os.makedirs(SHOTS)
log("work folder:", WORK)
shutil.copy(f"{BIN}/tulmo-final.db", f"{WORK}/tulmo-final.db")
os.makedirs(f"{WORK}/xdg", mode=0o700)


def shot(name):
    subprocess.run(["import", "-window", "root", f"{SHOTS}/{name}.png"])
    log("shot", name)


def sql(q):
    return subprocess.run(["sqlite3", f"{WORK}/tulmo-final.db", q], capture_output=True, text=True).stdout.strip()


# WALK_SET replaces the changes, e.g. "SalinitySea = 1, FlowRiverAvg = 0.005" for a nearly uniform estuary.
sql("UPDATE Environment SET " + os.environ.get("WALK_SET", "FlowRiverAvg = 0.005, DispersionOption = 1") + " WHERE ID = 1")
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=f"{WORK}/xdg")
p = subprocess.Popen([f"{BIN}/ui-tulmo"], cwd=WORK, env=env, stdout=open(f"{WORK}/app.log", "w"),
                     stderr=subprocess.STDOUT)
g = Gui(p.pid, trace=True)
try:
    time.sleep(3)
    wait_for(lambda: g.app(), timeout=30)
    win = subprocess.run(["xdotool", "search", "--name", "^Tulmo"], capture_output=True, text=True).stdout.split()
    if win:
        subprocess.run(["xdotool", "windowmove", win[0], "0", "0", "windowsize", win[0], "1600", "1000"])
    g.press("Start calculation ...", timeout=40)
    time.sleep(1)
    g.press("OK")
    time.sleep(2)
    g.press("Run")
    log("boxes:", g.answer(timeout=60))
    time.sleep(3)
    log("runs:", sql("SELECT RunID, EnvirID, CompoundID FROM Run"))
    shot("f01_salinity_chart")
    # The biota panel lies behind: its options are disabled and their actions change nothing.
    hidden = [a for a in walk(g.app(), only_showing=False)
              if _role(a) == "radio button" and _name(a) == "Concentration in zooplankton line graph"]
    log("hidden zooplankton option enabled:", [enabled(a) for a in hidden])
    for a in hidden:
        g.do_action(a)
    time.sleep(1)
    shot("f02_after_hidden_option_action")
    g.press("Preview report...")
    time.sleep(3)
    shot("f03_report")
    g.key("Next")
    time.sleep(1)
    shot("f04_report_estuary")
    for f in glob.glob(f"{WORK}/*-report.txt"):
        with open(f) as r:
            for line in r:
                if any(line.startswith(k) for k in ("River flow", "Convergence", "Salt intrusion", "Dispersion",
                                                     "Biodegradation rate water")):
                    log(line.rstrip())
finally:
    p.terminate()
    p.wait(timeout=10)
