#pragma once
// The texture memory the display list holds, for the developer diagnostics: 4 bytes a pixel for
// every image file in use (once, however many objects show it), every system-font text, every
// sprite sheet's atlas and every mask. An image's memory is taken when it is made and given back
// when it is removed, as on a phone, so the figure does not wait for the next rendered frame.
#include <cstddef>
#include <string>

namespace engine {

// Bytes in use now.
size_t textureMemoryUsed();

// One holder of a texture, by key (a file path, or a unique key for a text). The first holder
// of a key adds its bytes; the last one to let go takes them off.
class TextureUse {
  public:
    TextureUse() = default;
    TextureUse(std::string key, size_t bytes);
    ~TextureUse() { reset(); }
    TextureUse(TextureUse&& o) noexcept;
    TextureUse& operator=(TextureUse&& o) noexcept;
    TextureUse(const TextureUse&) = delete;
    TextureUse& operator=(const TextureUse&) = delete;

    void reset();
    bool held() const { return !key_.empty(); }

  private:
    std::string key_;
};

// Bytes of an image file's texture (0 when it cannot be read).
size_t imageBytes(const std::string& file);

}  // namespace engine
