/*
 * Gathers shrunken copies of finished pictures and lays them out in labelled grids, one PNG per
 * kind. Pictures arrive either as cairo surfaces or as files, which keepThumbnailOf converts and
 * hands to keepThumbnail. Both end in one map shared between threads and guarded by one mutex. The
 * map owns the thumbnail surfaces until writeContactSheets has painted and released them, so that
 * call belongs after the last picture is kept.
 */
#include "contact.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "paint.h"

#include <SDL_image.h>

namespace assetgen {

namespace {

// A cell leaves 10 points on either side of the 150-point picture area, 5 above it and 35 below
// for the name.
constexpr double kThumb = 150, kCellW = 170, kCellH = 190;

struct Thumb {
    std::string path;
    // Owned by the map entry; copies of a Thumb share the pointer and take no reference.
    cairo_surface_t* img;
};

std::mutex& lock() {
    // A local static is created on first use, and the language makes that creation thread-safe.
    static std::mutex m;
    return m;
}

// Callers must hold lock() for as long as they use the returned map.
std::map<std::string, std::vector<Thumb>>& kept() {
    static std::map<std::string, std::vector<Thumb>> k;
    return k;
}

}  // namespace

void keepThumbnail(const std::string& kind, const std::string& path, cairo_surface_t* picture) {
    double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    // The longer side is fitted to 150, with enlargement stopped at 4 times. A 600x300 picture
    // gets k 0.25 and becomes 150x75; a 20x10 one would need 7.5, so it gets 4 and becomes 80x40.
    double k = std::min(4.0, kThumb / std::max(w, h));  // small parts are shown larger
    // At least one pixel each way: a 2000x5 strip scales to a height of 0.375, which would
    // otherwise truncate to 0.
    cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, int(w * k)),
                                                    std::max(1, int(h * k)));
    cairo_t* cr = cairo_create(t);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, picture, 0, 0);
    // The filter belongs to the source pattern, so it is set after the source has been chosen.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Taken only now, so that threads can scale their pictures at the same time and wait only to
    // add them.
    std::lock_guard<std::mutex> g(lock());
    kept()[kind].push_back({path, t});
}

void keepThumbnailOf(const std::string& kind, const std::string& path,
                     const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // A file that cannot be loaded is left out of the sheet without a message.
    if (!loaded) return;
    // ARGB8888 has the same 32-bit layout as cairo's ARGB32, so only the premultiplying remains to
    // be done.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return;
    cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    unsigned char* dst = cairo_image_surface_get_data(pic);
    int stride = cairo_image_surface_get_stride(pic);
    for (int y = 0; y < argb->h; ++y) {
        // SDL's pitch and cairo's stride may differ, so each side finds its row by its own step.
        auto* from = reinterpret_cast<const uint32_t*>(
            static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch);
        auto* to = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < argb->w; ++x) {  // cairo keeps its colours premultiplied
            uint32_t p = from[x], a = p >> 24;
            // Adding 127 rounds the division to the nearest value: 200 at alpha 128 becomes 100.
            // The division is done before the shift puts the channel back in its place.
            auto pre = [&](int shift) { return (((p >> shift) & 255) * a + 127) / 255 << shift; };
            to[x] = (a << 24) | pre(16) | pre(8) | pre(0);
        }
    }
    SDL_FreeSurface(argb);
    // The pixels were written without cairo's knowledge, so it must be told before it draws from
    // the surface.
    cairo_surface_mark_dirty(pic);
    keepThumbnail(kind, path, pic);
    // keepThumbnail has made its own scaled copy, so the full-size one can go.
    cairo_surface_destroy(pic);
}

bool writeContactSheets(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    // Held until all sheets are written; a thread keeping a thumbnail meanwhile waits.
    std::lock_guard<std::mutex> g(lock());
    for (auto& [kind, thumbs] : kept()) {
        // Pictures arrive in whatever order the threads finish, and sorting by path gives the
        // sheet a steady layout.
        std::sort(thumbs.begin(), thumbs.end(),
                  [](const Thumb& a, const Thumb& b) { return a.path < b.path; });
        int cols = std::min<int>(8, int(thumbs.size()));
        // Rounds up so that a part-filled row counts: 19 pictures in 8 columns need 3 rows, giving
        // a sheet 1360 wide and 610 high with the 40-point title strip.
        int rows = int((thumbs.size() + cols - 1) / cols);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(cols * kCellW),
                                                            int(rows * kCellH + 40));
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
        cairo_paint(cr);
        words(cr, kind + " (" + std::to_string(thumbs.size()) + ")", cols * kCellW / 2, 20, 20,
              cols * kCellW, Colour{1, 1, 1, 1}, Colour{0, 0, 0, 1}, 0);
        for (size_t i = 0; i < thumbs.size(); ++i) {
            // The integer division picks the row: with 8 columns, picture 10 is in column 2 of row
            // 1, at x 340 and y 230.
            double x = (i % cols) * kCellW, y = 40 + (i / cols) * kCellH;
            // A checkerboard shows what is see-through.
            for (int cy = 0; cy < int(kThumb / 10); ++cy)
                for (int cx = 0; cx < int(kThumb / 10); ++cx) {
                    double v = ((cx + cy) & 1) ? 0.42 : 0.55;
                    cairo_set_source_rgb(cr, v, v, v);
                    cairo_rectangle(cr, x + 10 + cx * 10, y + 5 + cy * 10, 10, 10);
                    cairo_fill(cr);
                }
            int tw = cairo_image_surface_get_width(thumbs[i].img);
            int th = cairo_image_surface_get_height(thumbs[i].img);
            // Centres the thumbnail in its 150-point square, so one 75 high starts 37.5 below the
            // square's top.
            cairo_set_source_surface(cr, thumbs[i].img, x + 10 + (kThumb - tw) / 2,
                                     y + 5 + (kThumb - th) / 2);
            cairo_paint(cr);
            std::string name = thumbs[i].path;
            // Drops the leading "art/" to leave more of the narrow label for the rest of the path.
            if (auto p = name.find('/'); p != std::string::npos && name.starts_with("art/"))
                name = name.substr(4);
            words(cr, name, x + kCellW / 2, y + kThumb + 18, 10, kCellW - 4,
                  Colour{0.95, 0.95, 0.9, 1}, Colour{0, 0, 0, 1}, 0);
            // Gives up the map's reference; cairo counts references, so the context can still hold
            // the surface as its current source.
            cairo_surface_destroy(thumbs[i].img);
        }
        // The pointers in this list have been released and must not stay behind.
        thumbs.clear();
        cairo_destroy(cr);
        std::string file = (dir / (kind + ".png")).string();
        if (cairo_surface_write_to_png(sheet, file.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot write contact sheet %s\n", file.c_str());
            // A sheet that fails is remembered in the result, and the remaining kinds are still
            // written.
            ok = false;
        }
        cairo_surface_destroy(sheet);
    }
    return ok;
}

}  // namespace assetgen
