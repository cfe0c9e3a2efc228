#!/usr/bin/python3
# Walk of the calculation window following a delete made in the Compound List, driven over AT-SPI
# as a screen reader drives it (button presses are accessibility actions; rows are picked by real
# clicks). Not run by CI. Run under a display with a window manager and the accessibility bus:
#   DISPLAY_NUM=23 WORK=/tmp/w BUILD=build ATSPI_DRIVER_DIR=/work/shared/tools xvfb-run -n 23 ... (see the tools README)
# Prints what it sees; screenshots land in $WORK/shots.
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from walkapp import LISTS, shot, sql, start  # noqa: E402
from atspi_driver import _name, _role  # noqa: E402


def ids(g, table_name):
    t = g.find(LISTS, table_name)
    return [r[0] for r in g.row_texts(t)]


p, g = start()
try:

    # 1. Calculate with the first rows.
    g.press("Start calculation ...")
    g.press("OK")
    print("boxes on opening:", g.answer(timeout=2))
    print("lists named:", [(_role(a), _name(a)) for a in g.find_all(LISTS) if _name(a)])
    shot("f01_calc_open")
    g.press("Run")
    print("run 1 boxes:", g.answer(timeout=20, quiet=3))
    time.sleep(2)
    shot("f02_after_run1")
    print("runs:", sql("SELECT RunID, CompoundID, EmisID, EnvirID FROM Run"))

    # 2. Pick Copper in the calculation window, delete it in the Compound List by its Delete action.
    g.press("Start calculation ...")
    g.press("OK")
    g.answer(timeout=2)
    g.click_row(g.find(LISTS, "Compounds"), 5)
    time.sleep(0.5)
    print("calc compounds before:", ids(g, "Compounds"))
    shot("f03_copper_picked")
    g.menu("Edit", "Compound List ...")
    time.sleep(1.5)
    lists = [t for t in g.find_all(LISTS) if _name(t) != "Compounds" and _name(t) not in ("Emissions", "Estuaries")]
    target = lists[-1]
    g.click_row(target, 5)
    g.press("Delete")
    print("delete boxes:", g.answer(timeout=5, quiet=2))
    time.sleep(0.5)
    print("compounds stored:", sql("SELECT CmpID FROM Compounds"))
    print("calc compounds after:", ids(g, "Compounds"))
    shot("f04_after_delete_list_in_front")

    # 3. Back to the calculation window; Run without a compound says so, then pick 0002 and calculate.
    g.press("Start calculation ...")
    g.press("OK")
    print("boxes on coming back:", g.answer(timeout=2))
    shot("f05_calc_after_delete")
    g.press("Run")
    print("run without pick:", g.answer(timeout=5))
    g.click_row(g.find(LISTS, "Compounds"), 2)
    time.sleep(0.5)
    g.press("Run")
    print("run 2 boxes:", g.answer(timeout=20, quiet=3))
    time.sleep(2)
    shot("f06_after_run2")
    print("runs:", sql("SELECT RunID, CompoundID, EmisID, EnvirID FROM Run"))
finally:
    p.terminate()
    p.wait(timeout=10)
