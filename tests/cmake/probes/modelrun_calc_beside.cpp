// Compiled as if it stood among the module's files: the calculation run's header is not one of
// them, so its bare name finds nothing.
#include "calc_run.h"
