#pragma once

// The faces the form's texts are drawn in, as the system's font service
// knows them.
namespace fonts {

// The faces the form is laid out for, the first installed one preferred.
inline constexpr const char* LayoutFaces[] = {"MS Sans Serif", "Liberation Sans"};

// Gets the font service ready, in the quickest way that still draws as the
// user's settings say. Before anything else asks for a font.
void prepare();

// Whether a face of the family (nullptr: any) that covers the language
// (nullptr: any) is installed.
bool installed(const char* family, const char* language);

} // namespace fonts
