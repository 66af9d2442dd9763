// Includes that name a header by where it lies from this file; the build's
// include check must refuse both. See tests/CMakeLists.txt.
#include "../../writer/text_forms.h"
#include "include_probe.h"
#include "plan/map_plan.h"
