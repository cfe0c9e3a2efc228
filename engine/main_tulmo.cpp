// Step 2 of the engine: tulmo <stem>.
#include <malloc.h>

#include <iostream>

#include "engine/Steps.h"

int main(int argc, char** argv) {
  // The step frees what it built just before it exits: giving that memory back to the system
  // page by page only costs system calls, as does growing the heap in small steps.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 1 << 20);
  return engine::RunTulmo(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
