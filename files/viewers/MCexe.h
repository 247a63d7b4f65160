// The multicolour viewer's bytes: files/viewers/multicolour.a, assembled by acme when the library is built,
// in a source the build writes (files/viewers/EmbedViewer.cmake).
#pragma once

#include <cstddef>

extern const unsigned char MCexe[]; ///< the multicolour viewer, from its load address $0801 on
extern const std::size_t MCexeSize; ///< bytes of the multicolour viewer
