#!/usr/bin/python3
# Walk of "User defined estuaries" before any exists, driven over AT-SPI as a screen reader drives
# it: the caption names the level, and the first estuary (a copy of a generic one, saved in the
# estuary editor) fills the calculation window and offers Run. Not run by CI; started as
# calc_follow_walk.py is (WORK, BUILD, ATSPI_DRIVER_DIR), screenshots in $WORK/shots.
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from walkapp import LISTS, shot, sql, start  # noqa: E402
from atspi_driver import _name, enabled  # noqa: E402

sql("DELETE FROM Environment WHERE Type = 'user'")


def calc_caption(g):
    return [_name(f) for f in g.frames() if _name(f).startswith("TULMO") or _name(f).startswith("Start calculation")]


p, g = start()
try:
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
    print("user estuaries stored:", sql(
        "SELECT ID, Description FROM Environment WHERE Type = 'user'"))
    print("calculation window estuaries:", g.row_texts(g.find(LISTS, "Estuaries")))
    print("calculation window caption:", calc_caption(g))
    print("Run enabled:", enabled(g.find("push button", "Run")))
    shot("u02_first_user_estuary")
    g.press("Run")
    print("run boxes:", g.answer(timeout=20, quiet=3))
    time.sleep(2)
    print("runs:", sql("SELECT RunID, CompoundID, EmisID, EnvirID FROM Run"))
    shot("u03_after_run")
finally:
    p.terminate()
    p.wait(timeout=10)
