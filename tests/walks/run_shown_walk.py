# Walk over AT-SPI, as a screen reader drives the program: calculate, press Run again through its
# accessible action with the result window active, delete a run in the Run List, press Run again:
# the result window lists and shows each new run and the open Run List lists it; then the result
# panels by their buttons' actions and by keys. Not run by CI. Run it as the tools' README says:
#   TULMO_BUILD_DIR=build ATSPI_DRIVER_DIR=../shared/tools xvfb-run -n 22 -s "-screen 0 1600x1000x24" \
#     dbus-run-session -- sh -c 'openbox --sm-disable & /usr/libexec/at-spi-bus-launcher \
#     --launch-immediately & sleep 1; /usr/bin/python3 tests/walks/run_shown_walk.py'
import os, subprocess, sys, tempfile, time, shutil
sys.path.insert(0, os.environ.get("ATSPI_DRIVER_DIR", "../shared/tools"))
from atspi_driver import Gui, walk, _role, _name, showing, log, wait_for
import pyatspi

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = os.path.join(os.path.abspath(os.environ.get("TULMO_BUILD_DIR", os.path.join(ROOT, "build"))), "bin")
WORK = tempfile.mkdtemp(prefix="tulmo-walk.")
SHOTS = os.path.join(WORK, "shots")
os.makedirs(SHOTS)
log("work folder:", WORK)
shutil.copy(f"{BIN}/tulmo-final.db", f"{WORK}/tulmo-final.db")
# A runtime folder of its own: a program running elsewhere on the machine is no second instance.
os.makedirs(f"{WORK}/xdg", mode=0o700)
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=f"{WORK}/xdg")
p = subprocess.Popen([f"{BIN}/ui-tulmo"], cwd=WORK, env=env, stdout=open(f"{WORK}/app.log", "w"), stderr=subprocess.STDOUT)
g = Gui(p.pid, trace=True)

def shot(name):
    subprocess.run(["import", "-window", "root", f"{SHOTS}/{name}.png"])
    log("shot", name)

def sql(q):
    return subprocess.run(["sqlite3", f"{WORK}/tulmo-final.db", q], capture_output=True, text=True).stdout.strip()

def run_table(root):
    for x in walk(root, only_showing=True):
        if _name(x) == "Run" and _role(x) in ("table", "tree table", "tree", "list"):
            return x
    return None

def result_frame():
    for a in g.frames():
        if _role(a) != "frame" or _name(a) in ("", "Tulmo", "Abiotic", "Biota"):
            continue
        if any(_name(x) in ("View Biota ...", "View Abiotic ...") for x in walk(a, only_showing=True)):
            return a
    return None

def result_state():
    f = result_frame()
    if not f:
        return None
    table = run_table(f)
    if table is None:
        g.dump(f)
        return {"caption": _name(f)}
    rows = g.row_texts(table)
    sel = []
    try:
        t = table.queryTable()
        sel = [t.getSelectedRows()] 
    except Exception as e:
        sel = str(e)
    return {"caption": _name(f), "rows": rows, "selected": sel}

time.sleep(3)
wait_for(lambda: g.app(), timeout=30)
g.press("Start calculation ...", timeout=40)
time.sleep(1)
g.press("OK")
time.sleep(2)
shot("w01_calc")
g.press("Run")
log("boxes:", g.answer(timeout=60))
time.sleep(2)
log("runs:", sql("SELECT RunID, RunDescription FROM Run"))
log("result window:", result_state())
shot("w02_first_run")
# Run again through the action: the result window is the active window.
g.press("Run")
log("boxes:", g.answer(timeout=60))
time.sleep(2)
log("runs:", sql("SELECT RunID, RunDescription FROM Run"))
log("result window:", result_state())
shot("w03_second_run_by_action")
# The panel behind: what a screen reader finds showing among the options.
f = result_frame()
opts = [(_name(x), showing(x)) for x in walk(f) if _role(x) == "radio button"]
log("options:", opts)
# Run List from the Edit menu (mouse), row of run 1 clicked, Delete pressed through its action.
g.menu("Edit", "Run List ...")
time.sleep(2)
lists = [a for a in g.frames() if _name(a) == "Run List"]
log("run list frames:", len(lists))
rl = lists[0]
tree = [x for x in walk(rl) if _role(x) in ("table", "tree table", "tree", "list")][0]
log("run list rows:", g.row_texts(tree))
g.click_row(tree, match_text=1)
time.sleep(1)
shot("w04_run_list")
g.press("Delete", root=rl)
log("boxes:", g.answer(timeout=10))
time.sleep(1)
log("runs:", sql("SELECT RunID FROM Run"))
log("result window:", result_state())
# The result window in front again (caption click), then Run through its action.
f = result_frame()
g.click(f, dy=8)
time.sleep(1)
log("active frame:", [(_name(a)[:50]) for a in g.frames() if a.getState().contains(pyatspi.STATE_ACTIVE)])
shot("w05_result_front_after_delete")
g.press("Run")
log("boxes:", g.answer(timeout=60))
time.sleep(2)
log("runs:", sql("SELECT RunID, RunDescription FROM Run"))
log("result window:", result_state())
rl = [a for a in g.frames() if _name(a) == "Run List"][0]
tree = [x for x in walk(rl) if _role(x) in ("table", "tree table", "tree", "list")][0]
log("run list rows:", g.row_texts(tree))
shot("w06_third_run_by_action")
# View Biota through its action: the abiotic options no longer show.
g.press("View Biota ...")
time.sleep(1)
f = result_frame()
log("options after View Biota:", [(_name(x), showing(x)) for x in walk(f) if _role(x) == "radio button"])
shot("w07_biota")
# Keys: back to the abiotic panel by its button's action, then from the run list Tab to the first
# option, Right and Space: only the abiotic panel's options move.
g.press("View Abiotic ...")
time.sleep(1)
f = result_frame()
g.click(run_table(f), dy=30)
time.sleep(2)
for k in range(12):
    g.key("Tab")
    fo = [x for x in walk(f, only_showing=True) if x.getState().contains(pyatspi.STATE_FOCUSED)]
    log("focus after Tab", k + 1, [(_role(x), _name(x)) for x in fo])
    if any(_role(x) == "radio button" for x in fo):
        break
g.key("Right", "space")
time.sleep(1)
log("checked:", [(_name(x)) for x in walk(f) if _role(x) == "radio button" and x.getState().contains(pyatspi.STATE_CHECKED)])
shot("w08_keys_in_abiotic_panel")
log("Run table:", sql("SELECT RunID, RunDate FROM Run"))
log("files:", sorted(x for x in os.listdir(WORK) if x[0].isdigit()))
p.terminate()
p.wait(10)
