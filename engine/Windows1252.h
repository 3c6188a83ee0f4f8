// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252, the 8-bit code page of older systems' text: Latin-1 except for the bytes
// 0x80 to 0x9F, which hold typographic marks and a few letters (five of them unused).
#pragma once

#include <array>
#include <cstddef>

namespace nestwise {

// The characters of the bytes 0x80 to 0x9F; 0 where the byte is unused.
inline constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a character beyond ASCII, or 0 when the code page lacks it (and for ASCII,
// which every caller writes as it is).
constexpr int windows1252Byte(char32_t c) {
    if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
    if (c < 0x80) return 0;
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == c) return static_cast<int>(0x80 + i);
    return 0;
}

// The character a byte stands for; an unused byte stands for itself.
constexpr char32_t fromWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kWindows1252High[byte - 0x80] != 0)
        return kWindows1252High[byte - 0x80];
    return byte;
}

} // namespace nestwise
