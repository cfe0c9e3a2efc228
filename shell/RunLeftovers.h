// Start-up's clean-up of what a program stopped while keeping a run's map leaves in the working
// folder: a half copy, or a map whose run was never committed.
#pragma once

namespace RunLeftovers {

// Removes "<id>.map.tmp" and "<id>.map" of the id that the next run gets, the only id a stopped
// recording can have left files under (its row was rolled back, so the database hands the id out
// again). Looks at those two names only, however many run files the folder holds. Nothing is
// removed when the runs cannot be read; a file that resists stays, unsaid.
void Remove();

}  // namespace RunLeftovers
