#include "engine/texture_memory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/display.h"
#include "engine/driver_textures.h"
#include "engine/log.h"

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

// A decoded picture of a file, in the forms the renderer asks for.
struct Picture {
    int holders = 0;  // image and mask holders of the file
    SDL_Texture* image = nullptr;
    SDL_Texture* mask = nullptr;
    SDL_Texture* silhouette = nullptr;
    bool imageTried = false, maskTried = false, silhouetteTried = false;
    bool opaque = false;
    textures::Area shown;  // the smallest rectangle holding every pixel not fully clear
    size_t bytes = 0;
};

SDL_Renderer* g_renderer = nullptr;
bool g_letGo = false;  // a picture lost its last holder since the last collection

std::unordered_map<std::string, Picture>& pictures() {
    static std::unordered_map<std::string, Picture> p;
    return p;
}

// The file as ARGB8888 pixels (B, G, R, A in memory: the order the driver keeps, so the upload
// copies nothing more) with every pixel passed through fn(p, x, y); null when unreadable. A
// decoded RGBA picture has its red and blue swapped in place rather than copied: a level's
// pictures are decoded while it is built, and one buffer a picture in place of two keeps that
// peak lower.
template <typename Fn>
SDL_Surface* loadPixels(const std::string& file, Fn fn) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return nullptr;
    Uint32 format = s->format->format;
    bool swap = format == SDL_PIXELFORMAT_ABGR8888;
    if (format != SDL_PIXELFORMAT_ARGB8888 && !swap) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
        if (!s) return nullptr;
    }
    if (swap) {
        // The surface now holds ARGB8888 pixels; say so before anything reads its format.
        SDL_PixelFormat* argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
        if (!argb) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        SDL_FreeFormat(s->format);
        s->format = argb;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* px = row + 4 * x;
            if (swap) std::swap(px[0], px[2]);
            fn(px, x, y);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

SDL_Texture* upload(SDL_Surface* s, Picture& p) {
    if (!s) return nullptr;
    SDL_Texture* t = driver::texture(g_renderer, s);
    if (t) p.bytes += size_t(s->w) * size_t(s->h) * 4;
    SDL_FreeSurface(s);
    return t;
}

void decodeImage(const std::string& file, Picture& p) {
    if (p.imageTried || !g_renderer) return;
    p.imageTried = true;
    bool opaque = true;
    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = -1, y1 = -1;
    p.image = upload(loadPixels(file,
                                [&](Uint8* px, int x, int y) {
                                    opaque = opaque && px[3] == 255;
                                    if (px[3] == 0) return;
                                    x0 = std::min(x0, x);
                                    y0 = std::min(y0, y);
                                    x1 = std::max(x1, x);
                                    y1 = std::max(y1, y);
                                }),
                     p);
    p.opaque = p.image && opaque;
    p.shown = x1 < 0 ? textures::Area{} : textures::Area{x0, y0, x1 + 1 - x0, y1 + 1 - y0};
    if (!p.image) console("render: cannot load texture " + file);
}

void decodeMask(const std::string& file, Picture& p) {
    if (p.maskTried || !g_renderer) return;
    p.maskTried = true;
    // A greyscale PNG loads without alpha: its grey (times any alpha it has) becomes the alpha.
    p.mask = upload(loadPixels(file,
                               [](Uint8* px, int, int) {
                                   int grey = (px[2] * 299 + px[1] * 587 + px[0] * 114) / 1000;
                                   px[3] = static_cast<Uint8>(grey * px[3] / 255);
                                   px[0] = px[1] = px[2] = 255;
                               }),
                    p);
    if (!p.mask) console("render: cannot load mask " + file);
}

void decodeSilhouette(const std::string& file, Picture& p) {
    if (p.silhouetteTried || !g_renderer) return;
    p.silhouetteTried = true;
    p.silhouette =
        upload(loadPixels(file, [](Uint8* px, int, int) { px[0] = px[1] = px[2] = 255; }), p);
}

void release(Picture& p) {
    for (SDL_Texture* t : {p.image, p.mask, p.silhouette})
        if (t) SDL_DestroyTexture(t);
    p.image = p.mask = p.silhouette = nullptr;
    p.imageTried = p.maskTried = p.silhouetteTried = false;
    p.bytes = 0;
}

// The first holder of a file decodes what it holds; the count keeps it until it is let go.
void hold(const std::string& file, TextureKind kind) {
    Picture& p = pictures()[file];
    ++p.holders;
    if (kind == TextureKind::Image) decodeImage(file, p);
    if (kind == TextureKind::Mask) decodeMask(file, p);
}

void letGo(const std::string& file) {
    auto it = pictures().find(file);
    if (it != pictures().end() && it->second.holders > 0 && --it->second.holders == 0)
        g_letGo = true;
}

std::string fileOf(const std::string& key, TextureKind kind) {
    static const std::string maskSuffix = "#mask";
    if (kind == TextureKind::Mask && key.ends_with(maskSuffix))
        return key.substr(0, key.size() - maskSuffix.size());
    return key;
}

}  // namespace

size_t textureMemoryUsed() {
    return g_used;
}

size_t imageBytes(const std::string& file) {
    ImageInfo info = imageInfo(file);
    return info.ok ? size_t(info.width) * size_t(info.height) * 4 : 0;
}

TextureUse holdImage(const std::string& file) {
    return TextureUse(file, imageBytes(file), TextureKind::Image);
}

TextureUse::TextureUse(std::string key, size_t bytes, TextureKind kind)
    : key_(std::move(key)), kind_(kind) {
    if (key_.empty()) return;
    Entry& e = entries()[key_];
    if (e.holders++ == 0) {
        e.bytes = bytes;
        g_used += bytes;
    }
    if (kind_ != TextureKind::Other) hold(fileOf(key_, kind_), kind_);
}

TextureUse::TextureUse(TextureUse&& o) noexcept : key_(std::exchange(o.key_, {})), kind_(o.kind_) {}

TextureUse& TextureUse::operator=(TextureUse&& o) noexcept {
    if (this != &o) {
        reset();
        key_ = std::exchange(o.key_, {});
        kind_ = o.kind_;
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
    if (kind_ != TextureKind::Other) letGo(fileOf(key_, kind_));
    key_.clear();
}

namespace textures {

void attach(SDL_Renderer* r) {
    if (g_renderer && g_renderer != r) detach(g_renderer);
    g_renderer = r;
}

void detach(SDL_Renderer* r) {
    if (g_renderer != r) return;
    for (auto& [file, p] : pictures()) release(p);
    g_renderer = nullptr;
}

SDL_Texture* image(const std::string& file) {
    Picture& p = pictures()[file];
    decodeImage(file, p);
    return p.image;
}

SDL_Texture* mask(const std::string& file) {
    Picture& p = pictures()[file];
    decodeMask(file, p);
    return p.mask;
}

SDL_Texture* silhouette(const std::string& file) {
    Picture& p = pictures()[file];
    decodeSilhouette(file, p);
    return p.silhouette;
}

bool opaque(const std::string& file) {
    auto it = pictures().find(file);
    return it != pictures().end() && it->second.opaque;
}

std::optional<Area> shownArea(const std::string& file) {
    auto it = pictures().find(file);
    if (it == pictures().end() || !it->second.image) return std::nullopt;
    return it->second.shown;
}

void collect() {
    if (!g_letGo) return;
    g_letGo = false;
    for (auto it = pictures().begin(); it != pictures().end();) {
        if (it->second.holders == 0) {
            release(it->second);
            it = pictures().erase(it);
        } else {
            ++it;
        }
    }
}

size_t decodedBytes() {
    size_t n = 0;
    for (const auto& [file, p] : pictures()) n += p.bytes;
    return n;
}

}  // namespace textures

}  // namespace engine
