// Start-up's clean-up of what a program stopped while keeping a run's map leaves in the working
// folder: a half copy.
#pragma once

namespace RunLeftovers {

// Removes "<id>.map.tmp" of the id that the next run gets, the only id a stopped recording can
// have left a half copy under (its row was rolled back, so the database hands the id out again).
// Only while no calculation holds the working folder and no recording is under way: when another
// program holds either, nothing is removed and a later start tidies up; neither is waited for. A
// finished "<id>.map" always stays: it may be another database's result, or one whose recording
// is just being committed, and the next run of that id writes over it. Nothing is removed when the
// runs cannot be read; a file that resists stays, unsaid.
void Remove();

}  // namespace RunLeftovers
