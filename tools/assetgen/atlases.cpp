// Sprite atlases drawn to hold the rectangles of their committed descriptors: each picture is
// outlined and numbered with the sheet positions of the frames that show it.
#include <cstdio>
#include <fstream>
#include <map>
#include <tuple>

#include "assetgen.h"
#include "canvas.h"

namespace assetgen {

namespace {

using Rect = std::tuple<int, int, int, int>;

std::string frameLabel(const std::vector<int>& positions) {
    // Runs of consecutive positions read as "10-14".
    std::string s;
    for (size_t i = 0; i < positions.size();) {
        size_t j = i;
        while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1) ++j;
        if (!s.empty()) s += ",";
        s += std::to_string(positions[i]);
        if (j > i) s += "-" + std::to_string(positions[j]);
        i = j + 1;
    }
    return s;
}

}  // namespace

bool makeAtlas(const Context& ctx, const nlohmann::json& e) {
    const std::string rel = e.value("image", "");
    int w = e.value("width", 0), h = e.value("height", 0);
    if (rel.empty() || w <= 0 || h <= 0) {
        std::fprintf(stderr, "assetgen: atlas entry without image or size: %s\n", e.dump().c_str());
        return false;
    }
    if (copyRealAsset(ctx, rel)) return true;

    std::map<Rect, std::vector<int>> pictures;  // picture -> sheet positions showing it
    for (const auto& d : e.value("descriptors", nlohmann::json::array())) {
        std::ifstream in(ctx.source / d.get<std::string>());
        nlohmann::json desc = nlohmann::json::parse(in, nullptr, false);
        if (!in || desc.is_discarded() || !desc.is_object()) {
            std::fprintf(stderr, "assetgen: cannot read descriptor %s for %s\n",
                         d.get<std::string>().c_str(), rel.c_str());
            return false;
        }
        int position = 0;
        for (const auto& list : desc.value("frameLists", nlohmann::json::array()))
            for (const auto& f : list.value("frames", nlohmann::json::array())) {
                const auto& r = f.at("textureRect");
                pictures[{r.at("x"), r.at("y"), r.at("width"), r.at("height")}].push_back(
                    ++position);
            }
    }
    // Clear between the pictures, as packed sheets are.
    Canvas c(w, h, Rgba{0, 0, 0, 0});
    uint32_t seed = hashName(rel);
    for (const auto& [rect, positions] : pictures) {
        auto [x, y, rw, rh] = rect;
        if (x < 0 || y < 0 || x + rw > w || y + rh > h)
            std::fprintf(stderr, "assetgen: frame %d of %s lies outside its %dx%d atlas\n",
                         positions.front(), rel.c_str(), w, h);
        Rgba fill = colourFromHash(seed + uint32_t(positions.front()) * 2654435761u);
        // See-through, so that effects laid over the squire (aura, glow, flames) leave him visible.
        fill.a = 120;
        c.fillRect(x, y, rw, rh, fill);
        c.outline(x, y, rw, rh, 1, shade(fill, 0.35f));
        c.text(frameLabel(positions), x + rw / 2.0f, y + rh / 2.0f, rw - 2, std::max(6, rh / 2),
               Rgba{255, 255, 255, 255});
    }
    return writePng(prepareOutput(ctx, rel).string(), c);
}

}  // namespace assetgen
