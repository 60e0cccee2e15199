#pragma once

#include "app/platform/faces.h"

#include <fontconfig/fontconfig.h>

// fontconfig's whole configuration is some sixty files, most of them aliases
// and preferences among families (which face stands in for "Arial", which
// serif comes first for Persian); parsing them is the larger part of the
// program's start-up. The program asks for its faces by name, so it loads
// the system's configuration without those files: every file that decides
// how text is drawn (antialiasing, hinting, sub-pixel order, the LCD
// filter, bitmap and synthetic faces) and the user's own and the local
// configuration, whole. Of the system's font folders it keeps those that
// hold the layout's faces: each font the program opens is matched against
// every face the configuration knows, which on a desktop with thousands of
// faces costs more than the rest of the set-up.
namespace platform {

// The lean configuration, built and loaded, or nullptr where it does not
// apply: the user chose a configuration (FONTCONFIG_FILE or FONTCONFIG_PATH),
// the system's is laid out differently, or neither of the program's faces is
// installed in the system's folders (then fontconfig's full rules and all
// its faces pick a stand-in). The caller owns the reference.
FcConfig* leanConfiguration();

// Whether the configuration (nullptr: the current one) has a face of the
// family (nullptr: any) that covers the language (nullptr: any).
bool installed(FcConfig* config, const char* family, const char* language);

} // namespace platform
