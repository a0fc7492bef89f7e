// Sprite atlases drawn to hold the rectangles of their committed descriptors: each picture is
// its frame of the sequence, so that the sheet moves as its motion asks.
#include <cstdio>
#include <fstream>
#include <map>
#include <tuple>

#include "art.h"
#include "assetgen.h"
#include "contact.h"

namespace assetgen {

namespace {

using Rect = std::tuple<int, int, int, int>;

// The first frame that shows a picture: its list, its place in the list and where the picture
// sits within the frame's source size.
struct FrameUse {
    // The list name, index and count are what tells drawSheetFrame which moment of the motion to
    // draw.
    std::string list;
    // The index counts from 0; messages and labels print it plus 1, to match the frame names of
    // the descriptors.
    int index = 0, count = 0;
    // The offset is the corner of the trimmed rectangle within the untrimmed source frame.
    double offsetX = 0, offsetY = 0, sourceW = 0, sourceH = 0;
};

}  // namespace

// Works in two passes: every descriptor is read into one map of distinct rectangles, then each
// rectangle is drawn once. A descriptor that cannot be read ends the work before anything is drawn
// or written.
bool makeAtlas(const Context& ctx, const nlohmann::json& e) {
    const std::string rel = e.value("image", "");
    int w = e.value("width", 0), h = e.value("height", 0);
    if (rel.empty() || w <= 0 || h <= 0) {
        std::fprintf(stderr, "assetgen: atlas entry without image or size: %s\n", e.dump().c_str());
        return false;
    }
    if (copyRealAsset(ctx, rel)) return true;

    // Keyed by atlas rectangle, so a held picture has one entry, and the sorted keys give the same
    // drawing order on every run.
    std::map<Rect, FrameUse> pictures;
    for (const auto& d : e.value("descriptors", nlohmann::json::array())) {
        std::ifstream in(ctx.source / d.get<std::string>());
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test catches together with a file that did not open.
        nlohmann::json desc = nlohmann::json::parse(in, nullptr, false);
        if (!in || desc.is_discarded() || !desc.is_object()) {
            std::fprintf(stderr, "assetgen: cannot read descriptor %s for %s\n",
                         d.get<std::string>().c_str(), rel.c_str());
            return false;
        }
        for (const auto& list : desc.value("frameLists", nlohmann::json::array())) {
            const auto frames = list.value("frames", nlohmann::json::array());
            int index = 0;
            for (const auto& f : frames) {
                const auto& r = f.at("textureRect");
                Rect rect{r.at("x"), r.at("y"), r.at("width"), r.at("height")};
                // The first frame to show a rectangle decides its pose: if the fourth and fifth
                // frames share one, it is drawn with index 3.
                if (!pictures.count(rect)) {
                    const auto& src = f.at("spriteSourceSize");
                    const auto& off = f.at("spriteColorRect");
                    pictures[rect] = FrameUse{list.value("name", ""),
                                              index,
                                              int(frames.size()),
                                              off.at("x").get<double>(),
                                              off.at("y").get<double>(),
                                              src.at("width").get<double>(),
                                              src.at("height").get<double>()};
                }
                // Repeated frames count too, so later pictures keep their true place in the
                // motion.
                ++index;
            }
        }
    }
    Pic pic(w, h, 1);  // clear between the pictures, as packed sheets are
    for (const auto& [rect, use] : pictures) {
        auto [x, y, rw, rh] = rect;
        // Only a warning: the picture is still drawn, as far as it falls within the surface.
        if (x < 0 || y < 0 || x + rw > w || y + rh > h)
            std::fprintf(stderr, "assetgen: frame %d of %s in %s lies outside its %dx%d atlas\n",
                         use.index + 1, use.list.c_str(), rel.c_str(), w, h);
        cairo_save(pic.cr);
        cairo_rectangle(pic.cr, x, y, rw, rh);
        cairo_clip(pic.cr);
        // The clip is already set in atlas coordinates; now the origin moves so that the source
        // frame's trimmed corner lands on the rectangle's corner. With x 100 and offset 12 the
        // frame starts at 88, and its column 12 falls on atlas column 100.
        cairo_translate(pic.cr, x - use.offsetX, y - use.offsetY);
        drawSheetFrame(pic.cr, use.list, use.index, use.count, use.sourceW, use.sourceH);
        // Drops the clip and the shift, so the label below is placed in atlas coordinates.
        cairo_restore(pic.cr);
        if (ctx.labels)
            words(pic.cr, std::to_string(use.index + 1), x + rw / 2.0, y + rh / 2.0,
                  std::max(6, rh / 3), rw, Colour{1, 1, 1, 1}, Colour{0, 0, 0, 1}, 1);
    }
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(pic.surface());
    if (ctx.sheets) keepThumbnail("atlas", rel, pic.surface());
    return writePng(prepareOutput(ctx, rel).string(), pic.image());
}

}  // namespace assetgen
