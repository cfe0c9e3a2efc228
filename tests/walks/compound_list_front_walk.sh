#!/usr/bin/env bash
# Walk: the calculation window open over 10,000 compounds (its cap box answered), then Edit >
# Compound List ...: one cap box of the list's own, and the list ends in front. Then a compound is
# renamed in the list and the calculation window shows the new name, without a box.
# DISPLAY_NUM=75 tests/walks/compound_list_front_walk.sh   (screenshots in $WORK/shots)
source "$(dirname "$0")/walklib.sh"
start_display
cp "$BIN/tulmo-final.db" "$DB"
sql "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9995)
     INSERT INTO Compounds (CmpDescr, CmpName) SELECT 'Test compound ' || i, 'tc' || i FROM n;"
log "compounds: $(sql 'SELECT COUNT(*) FROM Compounds')"
export TULMO_OPEN_TIMING=1
start_app
click 89 147 2        # Start calculation ...
click 478 121 3       # the level dialog's OK
shot 1-calc-cap       # "more then '9000'"
click 998 518 3       # OK
shot 2-calc
click 96 28 1         # Edit
click 156 48 3        # Compound List ...
shot 3-list-cap       # "more then '5000'", the only box
click 998 518 3       # OK
shot 4-list-in-front
click 314 220 1       # the row of PCB-153
click 525 411 2       # Edit
xdotool mousemove 1146 493 click --repeat 3 1; sleep 0.5
xdotool type "PCB-153 renamed"; sleep 0.5
click 1475 966 2      # Save
shot 5-saved
click 864 345 2       # the calculation window, behind
shot 6-calc-follows
log "stored: $(sql 'SELECT CmpDescr FROM Compounds WHERE CmpID = 2')"
grep "open timing" "$WORK/app.log" | tail -3
stop_app
