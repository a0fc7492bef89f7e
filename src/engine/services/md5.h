#pragma once
// MD5 digests, as lower-case hexadecimal text (32 characters).
#include <string>
#include <string_view>

namespace engine {

std::string md5Hex(std::string_view data);

}  // namespace engine
