// A runtime header may not reach the platform stand-ins by a relative path, however it is spaced.
#pragma once
  #  include "../platform/ui/Forms.h"
