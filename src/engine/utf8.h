#pragma once
// Checked UTF-8 decoding: text from data files, translations and the network may hold any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point that starts at `at`, moving `at` past it. A byte that does not begin a
// well-formed sequence (a stray continuation, an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut short) gives U+FFFD and moves one byte on, so the next character is
// read where it starts.
char32_t next(std::string_view text, size_t& at);

}  // namespace engine::utf8
