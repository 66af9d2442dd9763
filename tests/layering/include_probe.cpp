// Compiled against one library with a header of a folder that library may not
// use; the build must fail to find it. See tests/CMakeLists.txt.
#include KESTRUNE_PROBE_HEADER
