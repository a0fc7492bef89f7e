#include "engine/texture_memory.h"

#include <unordered_map>
#include <utility>

#include "engine/display.h"

namespace engine {

namespace {

struct Entry {
    int holders = 0;
    size_t bytes = 0;
};

std::unordered_map<std::string, Entry>& entries() {
    static std::unordered_map<std::string, Entry> e;
    return e;
}
size_t g_used = 0;

}  // namespace

size_t textureMemoryUsed() {
    return g_used;
}

size_t imageBytes(const std::string& file) {
    ImageInfo info = imageInfo(file);
    return info.ok ? size_t(info.width) * size_t(info.height) * 4 : 0;
}

TextureUse::TextureUse(std::string key, size_t bytes) : key_(std::move(key)) {
    if (key_.empty()) return;
    Entry& e = entries()[key_];
    if (e.holders++ == 0) {
        e.bytes = bytes;
        g_used += bytes;
    }
}

TextureUse::TextureUse(TextureUse&& o) noexcept : key_(std::exchange(o.key_, {})) {}

TextureUse& TextureUse::operator=(TextureUse&& o) noexcept {
    if (this != &o) {
        reset();
        key_ = std::exchange(o.key_, {});
    }
    return *this;
}

void TextureUse::reset() {
    if (key_.empty()) return;
    auto it = entries().find(key_);
    if (it != entries().end() && --it->second.holders <= 0) {
        g_used -= it->second.bytes;
        entries().erase(it);
    }
    key_.clear();
}

}  // namespace engine
