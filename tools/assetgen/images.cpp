// The manifest's images: each drawn once in its own points, at scale 1 and again at scale 2 for
// the "@2x" file.
#include <cstdio>

#include "art.h"
#include "assetgen.h"
#include "contact.h"

namespace assetgen {

namespace {

bool writeImage(const fs::path& dst, const Image& img) {
    std::string ext = dst.extension().string();
    return (ext == ".jpg" || ext == ".jpeg") ? writeJpg(dst.string(), img)
                                             : writePng(dst.string(), img);
}

std::string retinaName(const std::string& rel) {
    fs::path p(rel);
    return (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string()))
        .generic_string();
}

Subject subjectOf(const nlohmann::json& e) {
    Subject s;
    s.path = e.at("path").get<std::string>();
    fs::path p(s.path);
    s.dir = p.parent_path().generic_string();
    s.stem = p.stem().string();
    s.kind = e.value("kind", "misc");
    s.w = e.at("width").get<double>();
    s.h = e.at("height").get<double>();
    s.chinese = e.value("chinese", false);
    return s;
}

// Debugging only: the file name across the picture.
void drawLabel(cairo_t* cr, const Subject& s) {
    words(cr, s.stem, s.w / 2, s.h / 2, std::max(6.0, std::min(s.h / 3, 40.0)), s.w - 4,
          Colour{1, 1, 1, 1}, Colour{0, 0, 0, 1}, 1.5);
}

}  // namespace

bool makeImage(const Context& ctx, const nlohmann::json& e) {
    if (!e.contains("path") || !e.contains("width") || !e.contains("height") ||
        !e.at("width").is_number() || !e.at("height").is_number()) {
        std::fprintf(stderr, "assetgen: image entry without path or size: %s\n", e.dump().c_str());
        return false;
    }
    const std::string rel = e.at("path");
    // Real art replaces the drawing; its "@2x" comes with it or not at all.
    if (copyRealAsset(ctx, rel)) {
        std::error_code ec;  // a drawn "@2x" left from before would hide the real art
        if (!copyRealAsset(ctx, retinaName(rel))) fs::remove(ctx.out / retinaName(rel), ec);
        return true;
    }
    Subject s = subjectOf(e);
    bool ok = true;
    for (int scale : {1, 2}) {
        Pic pic(s.w, s.h, scale);
        drawSubject(pic.cr, s);
        if (ctx.labels) drawLabel(pic.cr, s);
        cairo_surface_flush(pic.surface());
        if (scale == 1 && ctx.sheets) keepThumbnail(s.kind, rel, pic.surface());
        ok = writeImage(prepareOutput(ctx, scale == 1 ? rel : retinaName(rel)), pic.image()) && ok;
    }
    return ok;
}

}  // namespace assetgen
