/*
 * Builds a rectangle or circle from a JSON description, then applies the colours and stroke it
 * gives. The caller receives an object that is on no group yet, or null for another type.
 */
#include "common/shapes.h"

#include "common/utils.h"
#include "engine/log.h"

namespace shapes {

std::optional<engine::Color> colorFrom(const nlohmann::json& list) {
    // Three numbers are red, green and blue, and a fourth is alpha; without it the colour keeps
    // its default alpha. Any other length or a non-number gives no colour.
    if (!list.is_array() || list.size() < 3 || list.size() > 4) return std::nullopt;
    for (const auto& v : list)
        if (!v.is_number()) return std::nullopt;
    engine::Color c{list[0].get<double>(), list[1].get<double>(), list[2].get<double>()};
    if (list.size() == 4) c.a = list[3].get<double>();
    return c;
}

namespace {

template <typename T>
void applyLook(T& obj, const nlohmann::json& spec) {
    // A missing or malformed colour leaves the one the object was made with, and the remaining
    // settings are still applied.
    if (utils::has(spec, "fill_color"))
        if (auto c = colorFrom(spec["fill_color"])) obj.setFillColor(*c);
    if (auto w = utils::optNum(spec, "stroke_width")) obj.strokeWidth = *w;
    if (utils::has(spec, "stroke_color"))
        if (auto c = colorFrom(spec["stroke_color"])) obj.setStrokeColor(*c);
}

}  // namespace

engine::DisplayPtr makeShape(const nlohmann::json& spec) {
    std::string type = utils::str(spec, "type");
    if (type == "rect") {
        // A missing side counts as 0, so the object is made all the same.
        auto r = std::make_shared<engine::RectObject>(utils::num(spec, "width", 0),
                                                      utils::num(spec, "height", 0));
        applyLook(*r, spec);
        return r;
    }
    if (type == "circle") {
        auto c = std::make_shared<engine::CircleObject>(utils::num(spec, "radius", 0));
        applyLook(*c, spec);
        return c;
    }
    engine::console("shape type '" + type + "' is neither rect nor circle; nothing drawn");
    return nullptr;
}

}  // namespace shapes
