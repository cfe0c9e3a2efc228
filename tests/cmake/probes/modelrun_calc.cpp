// The model-run module may not reach the calculation window, a floor above it in a folder of its own.
#include "calc/frmCalc.h"
