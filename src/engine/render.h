#pragma once
// Draws the display list with SDL's renderer.
#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display.h"

namespace engine {

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* r);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return r_; }
    // Draws root and its children; toTarget maps content coordinates to render-target pixels.
    void draw(DisplayObject& root, const Affine& toTarget);
    // The texture of an image file from the texture cache; null when the file cannot be read.
    SDL_Texture* texture(const std::string& file);
    // Drops textures of text objects that are gone and pictures nobody holds.
    void collectGarbage();

    // Drawing of kinds the core does not know, in place of their own draw: called with the object,
    // its full transform to the target and its effective opacity.
    using CustomDraw = std::function<void(Renderer&, DisplayObject&, const Affine&, double alpha)>;
    void setCustomDraw(Kind kind, CustomDraw fn) { custom_[kind] = std::move(fn); }

    // Helpers for drawers: a textured quad over the local rectangle (x0, y0)-(x1, y1) with the
    // source rectangle src of the texture (null: all of it).
    void drawQuad(SDL_Texture* tex, const SDL_Rect* src, double x0, double y0, double x1, double y1,
                  const Affine& t, SDL_Color color, BlendMode blend);
    // drawQuad of the image file's texture, then its colour offset over it (see
    // DisplayObject::colorOffset).
    void drawTexture(const std::string& file, const SDL_Rect* src, double x0, double y0, double x1,
                     double y1, const Affine& t, SDL_Color color, BlendMode blend,
                     const Color& offset);
    void fillPolygon(const std::vector<Point>& pts, const Affine& t, SDL_Color color,
                     BlendMode blend);

    // Size in pixels of what is being drawn into (the window or a target texture).
    void targetSize(int& w, int& h) const;
    // Geometry submitted by the last draw (for benchmarks and tests of what is skipped).
    size_t drawCalls() const { return drawCalls_; }
    // Every blend mode the renderer draws with.
    static const std::vector<SDL_BlendMode>& blendModes();

  private:
    // Where obj's drawn bounds fall on the target under its parent's full transform, and whether
    // that reaches into the view.
    Bounds onTarget(const DisplayObject& obj, const Affine& parent) const;
    bool inView(const Bounds& onTarget) const;
    // Finds what lies wholly under opaque pictures drawn above it: walks the tree from the top
    // down, marking the pixels of the view that an opaque, unturned picture fills.
    void findHidden(DisplayObject& obj, const Affine& parent, double parentAlpha);
    void cover(const Bounds& area);
    // Notes the part of an unturned picture's rectangle that is not covered yet, when a good
    // part of it is (it is then drawn only there).
    void trim(const DisplayObject& obj, const Bounds& area);
    bool covered(const Bounds& area) const;
    void drawObject(DisplayObject& obj, const Affine& parent, double parentAlpha);
    void drawContent(DisplayObject& obj, const Affine& t, double alpha);
    void drawMasked(DisplayObject& obj, const Affine& t, double alpha);
    // Every piece of geometry goes to SDL through here (see the flushes in render.cpp), its
    // colours multiplied by their opacity where its blend mode takes them so.
    void submit(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* idx, int ni);
    // The blend mode the geometry is drawn in: the texture's, or the draw colour's without one.
    SDL_BlendMode blendOf(SDL_Texture* tex) const;
    void geometry(SDL_Texture* tex, const SDL_Rect* src, double x0, double y0, double x1, double y1,
                  const Affine& t, SDL_Color color, SDL_BlendMode blend);
    // Texture coordinates of a quad's corners (0 to 1 over the texture).
    struct TexArea {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    static TexArea areaOf(SDL_Texture* tex, const SDL_Rect* src);
    void geometry(SDL_Texture* tex, const TexArea& area, double x0, double y0, double x1, double y1,
                  const Affine& t, SDL_Color color, SDL_BlendMode blend);
    // The file's texture tex over the quad, then the colour offset over it.
    void drawPicture(SDL_Texture* tex, const std::string& file, const TexArea& src, double x0,
                     double y0, double x1, double y1, const Affine& t, SDL_Color color,
                     BlendMode blend, const Color& offset);
    // Target textures for masked drawing, reused from frame to frame; returns an index.
    size_t acquireOffscreen(int w, int h);
    void drawRect(RectObject& o, const Affine& t, double alpha);
    void drawCircle(CircleObject& o, const Affine& t, double alpha);
    void drawLine(LineObject& o, const Affine& t, double alpha);
    void drawText(TextObject& o, const Affine& t, double alpha);
    void strokePolyline(const std::vector<Point>& pts, bool closed, double width, const Affine& t,
                        SDL_Color color, BlendMode blend);

    SDL_Renderer* r_;
    Bounds view_;  // the target's pixels that are drawn into now
    // The view's pixels filled by opaque pictures, a bit each (rows of 64-pixel words), and the
    // objects they hide (this draw).
    int coverWidth_ = 0, coverHeight_ = 0, coverWords_ = 0;
    std::vector<uint64_t> covered_;
    std::unordered_set<const DisplayObject*> hidden_;
    std::unordered_map<const DisplayObject*, std::array<double, 4>> trimmed_;  // x0, y0, x1, y1
    size_t drawCalls_ = 0;
    // The driver's 64-pixel tiles (a row of bits each, from the left) reached by axis-aligned
    // rectangles and by other geometry since it last got its work.
    std::vector<uint64_t> rectTiles_, otherTiles_;
    void startTiles(int height);
    void (*glFlush_)() = nullptr;
    struct TextTex {
        std::weak_ptr<DisplayObject> owner;
        uint64_t revision = 0;
        uint32_t align = 0;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    std::unordered_map<const TextObject*, TextTex> texts_;
    std::map<Kind, CustomDraw> custom_;
    struct Offscreen {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool busy = false;
    };
    std::vector<Offscreen> offscreens_;
};

SDL_Color toSdl(const Color& c, double alpha);

}  // namespace engine
