#pragma once

// Where the program's libraries may come from.
namespace platform {

// Libraries loaded by name come from the system's own folder only, never
// from the program's folder (a Downloads folder, where a web page can drop
// a file of any name). Called first, before anything loads a library.
void loadLibrariesFromTheSystemOnly();

} // namespace platform
