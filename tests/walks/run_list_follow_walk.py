# Walk over a database of 3,000 runs (not run by CI): the Run List open with a row chosen by a
# click; calculate by clicks: the result window shows the new run and the Run List behind lists it,
# keeping the chosen row; a screen reader selects the new run in the Run List behind and presses
# its Delete; calculate again with Run pressed through its accessible action. Run it as the
# tools' README says, e.g.:
#   TULMO_BUILD_DIR=build ATSPI_DRIVER_DIR=../shared/tools xvfb-run -n 34 -s "-screen 0 1600x1000x24" \
#     dbus-run-session -- sh -c 'openbox --sm-disable & /usr/libexec/at-spi-bus-launcher \
#     --launch-immediately & sleep 1; /usr/bin/python3 tests/walks/run_list_follow_walk.py'
# WORK names the walk's folder: one that does not exist yet, or an empty one; without it the walk makes
# a new folder under the temporary folder. The walk removes no folder.
import os, subprocess, sys, time, shutil, tempfile
sys.path.insert(0, os.environ.get("ATSPI_DRIVER_DIR", "../shared/tools"))
from atspi_driver import Gui, walk, _role, _name, log, wait_for
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = os.path.join(os.path.abspath(os.environ.get("TULMO_BUILD_DIR", os.path.join(ROOT, "build"))), "bin")
WORK = os.environ.get("WORK")
if WORK:
    # A folder someone gave may hold a database and runs of theirs: it is used only when it is empty.
    if os.path.isdir(WORK) and os.listdir(WORK):
        sys.exit(f"run_list_follow_walk: WORK={WORK} is not empty; name a new or empty folder (the walk removes nothing)")
    os.makedirs(WORK, exist_ok=True)
else:
    WORK = tempfile.mkdtemp(prefix="tulmo-run-list-walk-")
print("walk folder:", WORK)
os.makedirs(WORK + "/shots"); os.makedirs(WORK + "/xdg", mode=0o700)
shutil.copy(f"{BIN}/tulmo-final.db", f"{WORK}/tulmo-final.db")
def sql(q):
    return subprocess.run(["sqlite3", f"{WORK}/tulmo-final.db", q], capture_output=True, text=True).stdout.strip()
sql("""WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
       INSERT INTO Run (RunID, RunDescription, CorvixID, TulmoVersion, RunDate, EnvirID, CompoundID, EmisID)
       SELECT i, 'Old run ' || i, 1, '1.0', '2025-01-01', 1, 1, 1 FROM n""")
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=f"{WORK}/xdg", TULMO_OPEN_TIMING="1")
p = subprocess.Popen([f"{BIN}/ui-tulmo"], cwd=WORK, env=env, stdout=open(f"{WORK}/app.log", "w"), stderr=subprocess.STDOUT)
g = Gui(p.pid)
def shot(n):
    subprocess.run(["import", "-window", "root", f"{WORK}/shots/{n}.png"]); log("shot", n)
time.sleep(3)
g.menu("Edit", "Run List ...")
time.sleep(1.5)
print("boxes:", g.answer(timeout=2))
def runlist():
    for x in walk(g.app(), only_showing=True):
        if _name(x) == "Run List" and _role(x) in ("table", "tree table", "tree"):
            return x
t = runlist()
rows = g.row_texts(t) if t else None
print("run list rows:", len(rows) if rows else rows, rows[-1] if rows else None)
# Choose row 2 by a real click, then calculate by a real click.
g.click_row(t, index=1)
time.sleep(0.5)
g.click(g.find("push button", "Start calculation ..."))
time.sleep(1)
print("dialog boxes:", g.answer(timeout=2))
shot("m01_level")
ok = g.find("push button", "OK", timeout=3)
g.click(ok); time.sleep(2)
shot("m02_calc")
g.click(g.find("push button", "Run")); 
print("run boxes:", g.answer(timeout=30, quiet=2))
time.sleep(2)
shot("m03_after_run")
print("runs:", sql("SELECT COUNT(*), MAX(RunID) FROM Run"))
t = runlist()
rows = g.row_texts(t)
print("run list rows after run:", len(rows), rows[-1])
tab = t.queryTable()
print("run list rows (table):", tab.nRows, "selected:", list(tab.getSelectedRows()))
last = tab.getAccessibleAt(tab.nRows - 1, 0)
print("last row:", _name(last))
def frame_of(a):
    a = a.parent
    while a is not None and not any(_role(x) == "push button" and _name(x) == "Delete" for x in walk(a, maxdepth=3, only_showing=False)):
        a = a.parent
    return a
rl = frame_of(t)
print("run list frame:", _role(rl), _name(rl))
# The Run List's Delete, pressed by a real click after a screen reader selected the new run.
tab.addRowSelection(tab.nRows - 1)
time.sleep(0.5)
print("selected now:", list(tab.getSelectedRows()))
shot("m04_run_list_selected_behind")
print("buttons:", sorted(set(_name(x) for x in walk(rl, only_showing=False) if _role(x) == "push button")))
cands = [x for x in walk(rl, only_showing=False) if _role(x) == "push button" and _name(x) in ("Delete", "&Delete")]
print("Delete buttons:", [(_name(c.parent), _role(c.parent)) for c in cands])
b = [c for c in cands if _role(c.parent) != "tool bar"][0]
g.do_action(b)
print("delete boxes:", g.answer(timeout=5))
time.sleep(1)
print("runs:", sql("SELECT COUNT(*), MAX(RunID) FROM Run"), "files:", sorted(f for f in os.listdir(WORK) if f.startswith("3001")))
print("run list rows (table):", tab.nRows, "selected:", list(tab.getSelectedRows()))
g.click(g.find("push button", "Start calculation ..."))
time.sleep(1)
g.click(g.find("push button", "OK", timeout=3)); time.sleep(2)
g.press("Run")
print("run boxes:", g.answer(timeout=30, quiet=2))
time.sleep(2)
shot("m05_second_run_by_action")
print("runs:", sql("SELECT COUNT(*), MAX(RunID) FROM Run"))
print("run list rows (table):", tab.nRows, "last:", _name(tab.getAccessibleAt(tab.nRows - 1, 0)))
p.terminate(); p.wait()
print(open(f"{WORK}/app.log").read()[-1500:])
