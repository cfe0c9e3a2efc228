// Start-up's clean-up of what a program stopped while keeping a run's map leaves in the working
// folder: a half copy, or a map whose run was never committed.
#pragma once

namespace RunLeftovers {

// Removes every "<id>.map.tmp", and every "<id>.map" whose id lies above the highest RunID
// stored. Nothing is removed when the runs cannot be read; a file that resists stays, unsaid.
void Remove();

}  // namespace RunLeftovers
