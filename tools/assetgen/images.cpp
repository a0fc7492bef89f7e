// Labelled placeholder images: a colour per kind, an outline, the short name, and a silhouette
// for the things a player must recognise in a screenshot (squire, dragon, hazards, pickups).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "assetgen.h"
#include "canvas.h"

namespace assetgen {

namespace {

Rgba kindColour(const std::string& kind) {
    static const std::map<std::string, Rgba> colours = {
        {"ui", {70, 110, 170, 255}},        {"cinematic", {150, 120, 90, 255}},
        {"backdrop", {80, 80, 95, 255}},    {"squire", {60, 150, 220, 255}},
        {"dragon", {190, 50, 40, 255}},     {"hazard", {230, 170, 30, 255}},
        {"pickup", {70, 200, 110, 255}},    {"weapon", {170, 170, 180, 255}},
        {"ride", {140, 100, 60, 255}},      {"effect", {200, 120, 230, 255}},
        {"platform", {150, 105, 60, 255}},  {"treasure", {220, 190, 60, 255}},
        {"tutorial", {240, 240, 225, 255}}, {"misc", {120, 120, 120, 255}}};
    auto it = colours.find(kind);
    return it == colours.end() ? Rgba{120, 120, 120, 255} : it->second;
}

void squire(Canvas& c, Rgba ink) {
    float w = c.width(), h = c.height(), s = std::min(w, h);
    c.fillEllipse(w / 2, h * 0.25f, s * 0.16f, s * 0.16f, ink);
    c.fillPolygon({{w / 2 - s * 0.2f, h * 0.42f},
                   {w / 2 + s * 0.2f, h * 0.42f},
                   {w / 2 + s * 0.14f, h * 0.72f},
                   {w / 2 - s * 0.14f, h * 0.72f}},
                  ink);
    c.fillRect(int(w / 2 - s * 0.13f), int(h * 0.72f), int(s * 0.09f), int(h * 0.2f), ink);
    c.fillRect(int(w / 2 + s * 0.04f), int(h * 0.72f), int(s * 0.09f), int(h * 0.2f), ink);
}

void dragon(Canvas& c, Rgba ink) {
    float w = c.width(), h = c.height();
    c.fillPolygon({{w * 0.5f, h * 0.45f}, {w * 0.05f, h * 0.15f}, {w * 0.2f, h * 0.6f}}, ink);
    c.fillPolygon({{w * 0.5f, h * 0.45f}, {w * 0.95f, h * 0.15f}, {w * 0.8f, h * 0.6f}}, ink);
    c.fillEllipse(w * 0.5f, h * 0.62f, w * 0.2f, h * 0.25f, ink);
    c.fillEllipse(w * 0.5f, h * 0.28f, w * 0.14f, h * 0.12f, ink);
    c.fillPolygon({{w * 0.4f, h * 0.2f}, {w * 0.36f, h * 0.04f}, {w * 0.46f, h * 0.18f}}, ink);
    c.fillPolygon({{w * 0.6f, h * 0.2f}, {w * 0.64f, h * 0.04f}, {w * 0.54f, h * 0.18f}}, ink);
    Rgba eye{255, 230, 60, 255};
    c.fillEllipse(w * 0.45f, h * 0.27f, w * 0.025f + 1, h * 0.02f + 1, eye);
    c.fillEllipse(w * 0.55f, h * 0.27f, w * 0.025f + 1, h * 0.02f + 1, eye);
}

void spikes(Canvas& c, Rgba ink) {
    float w = c.width(), h = c.height();
    std::vector<Point> star;
    for (int k = 0; k < 16; ++k) {
        float a = float(k) * 3.14159265f / 8, r = (k % 2) ? 0.22f : 0.46f;
        star.push_back({w / 2 + std::cos(a) * w * r, h / 2 + std::sin(a) * h * r});
    }
    c.fillPolygon(star, ink);
}

void potion(Canvas& c, Rgba ink) {
    float w = c.width(), h = c.height(), s = std::min(w, h);
    c.fillEllipse(w / 2, h * 0.62f, s * 0.32f, s * 0.3f, ink);
    c.fillRect(int(w / 2 - s * 0.1f), int(h * 0.18f), int(s * 0.2f), int(h * 0.3f), ink);
    c.fillRect(int(w / 2 - s * 0.14f), int(h * 0.12f), int(s * 0.28f), int(s * 0.08f) + 1,
               shade(ink, 0.6f));
}

std::string shortName(const std::string& rel) {
    std::string base = fs::path(rel).stem().string();
    return base;
}

Canvas drawPlaceholder(const nlohmann::json& e, int scale) {
    const std::string path = e.at("path");
    const std::string kind = e.value("kind", "misc");
    int w = e.at("width").get<int>() * scale, h = e.at("height").get<int>() * scale;
    Canvas c(std::max(1, w), std::max(1, h));
    if (kind == "mask") {  // masks show everything: white throughout
        c.fillRect(0, 0, w, h, Rgba{255, 255, 255, 255});
        return c;
    }
    Rgba base = kindColour(kind);
    uint32_t tone = hashName(path);
    Rgba fill = shade(base, 0.85f + float(tone % 30) / 100.0f);
    // Effects (auras, glows, flames) are laid over other art: see-through, so it stays visible.
    if (kind == "effect") fill.a = 110;
    c.fillRect(0, 0, w, h, fill);
    Rgba ink = shade(base, 0.45f);
    if (kind == "squire") squire(c, ink);
    if (kind == "dragon") dragon(c, ink);
    if (kind == "hazard") spikes(c, shade(Rgba{40, 30, 20, 255}, 1.0f));
    if (kind == "pickup") potion(c, shade(base, 0.5f));
    int border = std::max(1, std::min({w, h, 4 * scale}) / 8 + 1);
    c.outline(0, 0, w, h, std::min(border, 3 * scale), shade(base, 0.3f));
    if (e.value("chinese", false)) {
        int band = std::max(6, h / 5);
        c.fillRect(0, 0, w, band, Rgba{200, 20, 30, 255});
        c.text("中文 ZH", w / 2.0f, band / 2.0f, w - 4, band - 2, Rgba{255, 240, 0, 255});
    }
    Rgba label = kind == "tutorial" ? Rgba{20, 20, 20, 255} : Rgba{255, 255, 255, 255};
    c.text(shortName(path), w / 2.0f, h / 2.0f, w - 4, std::max(6, h / 3), label);
    return c;
}

bool writeImage(const fs::path& dst, const Canvas& c) {
    std::string ext = dst.extension().string();
    return (ext == ".jpg" || ext == ".jpeg") ? writeJpg(dst.string(), c)
                                             : writePng(dst.string(), c);
}

std::string retinaName(const std::string& rel) {
    fs::path p(rel);
    return (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string()))
        .generic_string();
}

}  // namespace

bool makeImage(const Context& ctx, const nlohmann::json& e) {
    if (!e.contains("path") || !e.contains("width") || !e.contains("height")) {
        std::fprintf(stderr, "assetgen: image entry without path or size: %s\n", e.dump().c_str());
        return false;
    }
    const std::string rel = e.at("path");
    // Real art replaces the placeholder; its "@2x" comes with it or not at all.
    if (copyRealAsset(ctx, rel)) {
        std::error_code ec;  // a placeholder "@2x" left from before would hide the real art
        if (!copyRealAsset(ctx, retinaName(rel))) fs::remove(ctx.out / retinaName(rel), ec);
        return true;
    }
    bool ok = writeImage(prepareOutput(ctx, rel), drawPlaceholder(e, 1));
    return writeImage(prepareOutput(ctx, retinaName(rel)), drawPlaceholder(e, 2)) && ok;
}

}  // namespace assetgen
