# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a C++ header that holds the bytes of INPUT as the array NAME, byte for byte (no text
# conversion, no terminating NUL counted), so that a file of the source tree is part of the
# program. Run at build time: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_file.cmake
file(READ "${INPUT}" contenu HEX)
string(LENGTH "${contenu}" chiffres)
math(EXPR taille "${chiffres} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," octets "${contenu}")
# One line of source per 16 bytes keeps the generated file readable by compilers and people.
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " octets "${octets}")
file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${INPUT} at build time: do not edit.\n"
    "#pragma once\n\n"
    "#include <cstddef>\n\n"
    "inline constexpr char ${NAME}[] = {\n    ${octets}};\n"
    "inline constexpr std::size_t ${NAME}Taille = ${taille};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
