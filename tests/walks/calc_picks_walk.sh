#!/usr/bin/env bash
# Walk of the calculation window's dropped picks, run boxes and menus under Xvfb: bash tests/walks/calc_picks_walk.sh (after scripts/build.sh; screenshots land in $WORK/shots).
# Coordinates are for a 1600x1000 screen with the main window moved to 0,0 and the windows where
# the program first places them; look at each screenshot before trusting the next click.
set -u
source "$(dirname "$0")/walklib.sh"
start_display
start_app
echo "$APP_PID" > "$WORK/app.pid"

click 89 147 1.5            # Start calculation ...
click 478 121 1.5           # level dialog: OK (easy level)
shot c01_calc_open

# Compound 5 picked, deleted in the Compound List (opened fresh: it raises the list-changed flag).
click 311 189               # row 0005 Copper
click 96 28; click 156 47 1.5   # Edit > Compound List ...
click 288 274; click 600 411 1.2  # row 00005, Delete
key Return                  # Yes
log "compounds: $(sql 'SELECT group_concat(CmpID) FROM Compounds')"
click 829 73 1.2            # the calculation window's caption
shot c02_box_copper_gone    # "The compound 0005 "Copper" chosen ... no longer exists."
key Return                  # box answered by Enter
shot c03_no_row_picked
for i in $(seq 1 8); do key Tab; done   # focus walks over the lists
click 437 649 1.2           # Run
shot c04_run_says_choose_compound
click 880 512               # box answered by a click on OK
log "runs after Run: $(sql 'SELECT COUNT(*) FROM Run')"

# Emission 3 picked, deleted in the Emission List, back by Ctrl+F6 (twice: the start panel lies between).
click 315 149; click 430 343    # compound 0002, emission 00003
click 96 28; click 151 90 1.5   # Edit > Emission List ...
click 390 239; click 541 412 1.2; key Return
key ctrl+F6; key ctrl+F6
shot c05_box_emission_gone
key Return
click 403 375               # empty part of the emission list
click 437 649 1.2           # Run
shot c06_run_says_choose_emission
key Return
log "runs after Run: $(sql 'SELECT COUNT(*) FROM Run')"

# A second deletion in the Compound List that is already open (no flag raised), back by Window > Cascade
# and a caption click.
click 330 162               # compound 0003
click 96 28; click 156 47 1.5   # Edit > Compound List ... (brings the open one forward)
shot c07_list_forward       # check where row 00003 and Delete are before the next clicks
