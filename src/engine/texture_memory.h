#pragma once
// The one texture cache of the display list, and the texture memory it holds for the developer
// diagnostics: 4 bytes a pixel for every image file in use (once, however many objects show it),
// every system-font text, every sprite sheet's atlas (bitmap-font pages among them) and every
// mask. An image's memory is taken when it is made and given back when it is removed, as on a
// phone, so the figure does not wait for the next rendered frame.
//
// A picture is decoded when its first holder is made (an image, sprite sheet or mask being
// created, or a screen holding what it may show), so that a scene or level decodes what it can
// draw while it is built and never in the frame that first draws it. Decoding needs a renderer to
// put the texture on: without one (headless runs that draw nothing) only the file's size is read
// and the picture is decoded when it is first drawn. A picture that nobody holds any more is let
// go after the next drawn frame, so a level that hands over to one using the same pictures keeps
// them.
#include <cstddef>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Bytes in use now (the holders' textures, each once).
size_t textureMemoryUsed();

enum class TextureKind {
    Image,  // the key is an image file
    Mask,   // the key is an image file whose grey is used as opacity
    Other   // drawn by the renderer itself (text): only counted
};

// One holder of a texture, by key (a file path, or a unique key for a text). The first holder
// of a key adds its bytes (and decodes the picture, see above); the last one to let go takes
// them off.
class TextureUse {
  public:
    TextureUse() = default;
    TextureUse(std::string key, size_t bytes, TextureKind kind = TextureKind::Other);
    ~TextureUse() { reset(); }
    TextureUse(TextureUse&& o) noexcept;
    TextureUse& operator=(TextureUse&& o) noexcept;
    TextureUse(const TextureUse&) = delete;
    TextureUse& operator=(const TextureUse&) = delete;

    void reset();
    bool held() const { return !key_.empty(); }

  private:
    std::string key_;
    TextureKind kind_ = TextureKind::Other;
};

// Bytes of an image file's texture (0 when it cannot be read).
size_t imageBytes(const std::string& file);
// A holder of an image file's texture (a screen keeps these for what it may show later).
TextureUse holdImage(const std::string& file);

namespace textures {

// The renderer textures are made for; textures go with it when it is detached.
void attach(SDL_Renderer* r);
void detach(SDL_Renderer* r);
// The textures of a file for drawing: its picture, its grey as opacity over white (masks), its
// shape in white (colour offsets). Pictures and shapes hold their colours multiplied by their
// opacity, as the renderer draws them. Decoded now when not held or not yet decoded; null when
// the file cannot be read.
SDL_Texture* image(const std::string& file);
SDL_Texture* mask(const std::string& file);
SDL_Texture* silhouette(const std::string& file);
// Whether every pixel of the file's picture is opaque (known once it is decoded).
bool opaque(const std::string& file);
// The smallest rectangle of the file's picture that holds all its pixels that are not fully
// clear (empty when none is); nothing while the picture is not decoded.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};
std::optional<Area> shownArea(const std::string& file);
// Lets go of the textures nobody holds (after a drawn frame).
void collect();
// Bytes of the decoded textures the cache holds now, held or waiting to be let go.
size_t decodedBytes();

// Runs in real time with a window decode pictures off the main thread: a picture's first holder
// queues it for a worker thread and pump() uploads what it has decoded. A queued picture asked
// for by a draw is then not drawn (null), and the draw is told (missedSinceAsked) so that the
// frame is not shown. Off (the default, and always with a fixed frame clock), every picture is
// decoded where it is first held, as the header says. Turning it off finishes what is queued.
void decodeInBackground(bool on);
// Uploads decoded pictures for up to budgetMs (at least one when any is ready).
void pump(double budgetMs);
// Whether pictures are still on their way.
bool pending();
// Every queued picture decoded and uploaded now.
void finishAll();
// Whether a draw asked for a picture still on its way since the last call.
bool missedSinceAsked();

}  // namespace textures

}  // namespace engine
