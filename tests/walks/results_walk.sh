#!/usr/bin/env bash
# Walk of the result window past 5,000 runs (cap box once, user's run kept, metal run): bash tests/walks/results_walk.sh SOURCE_WORK_DIR (a folder holding a database with run 1 and its 1.map).
set -u
SRC=${1:?folder with tulmo-final.db and 1.map}
source "$(dirname "$0")/walklib.sh"
start_display
cp "$SRC/tulmo-final.db" "$DB"
# 5,100 runs that copy run 1; run 4999 is of Cadmium (a metal), run 5000 of PCB-153.
sql "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 5101)
     INSERT INTO Run (RunID, RunDescription, CorvixID, TulmoVersion, RunDate, EnvirID, CompoundID, EmisID)
     SELECT i, 'Walk run ' || i, 1, '1.0', RunDate, EnvirID, CompoundID, EmisID FROM n, Run WHERE Run.RunID = 1;
     UPDATE Run SET CompoundID = 4, RunDescription = 'Walk run 4999 Cadmium' WHERE RunID = 4999;
     UPDATE Run SET CompoundID = 2, RunDescription = 'Walk run 5000 PCB-153' WHERE RunID = 5000;"
for i in $(seq 1 5101); do [ -f "$WORK/$i.map" ] || cp "$SRC/1.map" "$WORK/$i.map"; done
log "runs: $(sql 'SELECT COUNT(*) FROM Run')"
start_app
echo "$APP_PID" > "$WORK/app.pid"
click 85 217 8             # View results ...
shot r01_cap_box_on_open   # expect the cap box once
key Return
sleep 4
shot r02_window_open       # run 5000 (PCB-153) shown
log "work folder: $WORK"
