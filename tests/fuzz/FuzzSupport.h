// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target shares: a check that stops the run with a readable reason (so libFuzzer
// keeps the input, and a replay in ctest fails), and a reader that turns the fuzzer's bytes into
// the choices a target makes. FuzzInputWriter is its inverse, for writing seed inputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace nestwise::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.c_str());
    std::abort();
}

// Bytes shown with the characters beyond printable ASCII escaped, for a failure's detail.
inline std::string shown(std::string_view bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

// Takes the fuzzer's bytes from the front; once they run out every choice reads as 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_size == 0; }
    std::uint8_t byte() {
        if (m_size == 0) return 0;
        --m_size;
        return *m_data++;
    }
    // A number below limit (at most 65536), from one byte or, for a larger limit, two.
    unsigned below(unsigned limit) {
        unsigned v = byte();
        if (limit > 256) v = v << 8 | byte();
        return limit == 0 ? 0 : v % limit;
    }
    bool flag() { return byte() & 1; }
    // Any double, NaN and infinities included: eight bytes of its representation.
    double anyDouble() {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits = bits << 8 | byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A length below maxLength, then that many bytes (fewer when the input ends).
    std::string bytes(unsigned maxLength) {
        const unsigned n = below(maxLength);
        std::string out;
        for (unsigned k = 0; k < n && m_size > 0; ++k)
            out.push_back(static_cast<char>(byte()));
        return out;
    }
    // What is left, as text.
    std::string rest() {
        std::string out(reinterpret_cast<const char*>(m_data), m_size);
        m_data += m_size;
        m_size = 0;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Writes the bytes that make FuzzInput give the chosen values.
class FuzzInputWriter {
public:
    void byte(std::uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    void below(unsigned limit, unsigned value) {
        if (limit > 256) byte(static_cast<std::uint8_t>(value >> 8));
        byte(static_cast<std::uint8_t>(value));
    }
    void flag(bool v) { byte(v ? 1 : 0); }
    void anyDouble(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof v);
        for (int k = 7; k >= 0; --k)
            byte(static_cast<std::uint8_t>(bits >> (8 * k)));
    }
    void bytes(unsigned maxLength, std::string_view text) {
        below(maxLength, static_cast<unsigned>(text.size()));
        m_out += text;
    }
    void rest(std::string_view text) { m_out += text; }
    const std::string& data() const { return m_out; }

private:
    std::string m_out;
};

} // namespace nestwise::fuzz

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition)) ::nestwise::fuzz::fail(__FILE__, __LINE__, #condition, (detail));        \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
