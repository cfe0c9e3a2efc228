#!/usr/bin/env bash
# Walk of a run refused for its records' values under Xvfb: bash tests/walks/record_values_walk.sh (after
# scripts/build.sh; screenshots land in $WORK/shots). A molecular mass of 0, then a compound, emission,
# estuary and food-chain detail set without values as an import leaves them, then the delivered values.
# Coordinates are for a 1600x1000 screen with the main window moved to 0,0.
set -u
source "$(dirname "$0")/walklib.sh"
start_display
[ -f "$DB" ] || cp "$BIN/tulmo-final.db" "$DB"
cp "$BIN/tulmo-final.db" "$WORK/delivered.db"
sql "UPDATE Compounds SET CmpMolmass = 0 WHERE CmpID = 1"
start_app
echo "$APP_PID" > "$WORK/app.pid"

click 89 147 1.5            # Start calculation ...
click 478 121 1.5           # level dialog: OK (easy level): Lindane, the point load, the yearly estuary
click 437 649 2             # Run
shot v01_molecular_mass_0   # "The compound 'Lindane (gamma-HCH)': Molecular mass 0 g/mol must be above 0."
key Return; key Return; key Return
log "pirsel.inp: $(ls "$WORK"/pirsel.inp 2>/dev/null || echo none), runs: $(sql 'SELECT COUNT(*) FROM Run')"

sql "UPDATE Compounds SET CmpMolmass = -0.0, AlphaWater = NULL, BioTransZoo = NULL WHERE CmpID = 1;
     UPDATE Emission SET SedBack = NULL WHERE EmissionID = 1;
     UPDATE Environment SET Silt2 = NULL, TempAvg = NULL WHERE ID = 1;
     UPDATE AdvancedDetail SET Weight_zoopl = NULL WHERE AdvancedID = 1"
click 437 649 2             # Run
shot v02_every_field        # one box, record by record, each field by its editor's caption
key Return; key Return; key Return

sql "ATTACH '$WORK/delivered.db' AS d;
     UPDATE Compounds SET (CmpMolmass, AlphaWater, BioTransZoo) =
       (SELECT CmpMolmass, AlphaWater, BioTransZoo FROM d.Compounds WHERE CmpID = 1) WHERE CmpID = 1;
     UPDATE Emission SET SedBack = 0 WHERE EmissionID = 1;
     UPDATE Environment SET (Silt2, TempAvg) = (SELECT Silt2, TempAvg FROM d.Environment WHERE ID = 1) WHERE ID = 1;
     UPDATE AdvancedDetail SET Weight_zoopl = (SELECT Weight_zoopl FROM d.AdvancedDetail WHERE AdvancedID = 1)
       WHERE AdvancedID = 1"
click 437 649 2             # Run
for _ in 1 2 3 4; do key Return; sleep 1; done
shot v03_mended_runs
log "runs: $(sql 'SELECT COUNT(*) FROM Run')"
stop_app
