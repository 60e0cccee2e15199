# Writes a C++ source that holds a file's bytes as an array.
# Usage: embed_bytes(<input file> <output .cpp> <C++ name>)
function(embed_bytes input output name)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  file(CONFIGURE OUTPUT "${output}" CONTENT "// Made by the build from a resource file; do not edit.
#include <cstddef>
extern const unsigned char ${name}[${size}] = {
${bytes}};
extern const std::size_t ${name}Size = ${size};
" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
endfunction()
