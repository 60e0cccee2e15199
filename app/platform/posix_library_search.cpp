#include "app/platform/library_search.h"

namespace platform {

// The dynamic linker takes no library from the working folder or from beside
// the program unless the program names the path itself (the screen-reader
// module, from the program's own installed folder): nothing to restrict.
void loadLibrariesFromTheSystemOnly() {}

} // namespace platform
