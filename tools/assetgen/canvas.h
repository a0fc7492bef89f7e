// An RGBA picture with the few drawing operations the placeholders need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
    float x, y;
};

class Canvas {
  public:
    Canvas(int width, int height, Rgba background = {})
        : w_(width), h_(height), px_(size_t(width) * height, background) {}
    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<Rgba>& pixels() const { return px_; }

    void blend(int x, int y, Rgba c, float coverage = 1.0f);
    void fillRect(int x, int y, int w, int h, Rgba c);
    void outline(int x, int y, int w, int h, int thickness, Rgba c);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void fillPolygon(const std::vector<Point>& pts, Rgba c);
    // Text in DejaVu Sans Bold, centred on (cx, cy), shrunk until it fits maxW x maxH.
    void text(const std::string& utf8, float cx, float cy, int maxW, int maxH, Rgba c);

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

Rgba shade(Rgba c, float factor);
Rgba colourFromHash(uint32_t h);
uint32_t hashName(const std::string& s);

// Writers: false (with a console line) when the file cannot be written.
bool writePng(const std::string& path, const Canvas& c);
bool writeJpg(const std::string& path, const Canvas& c);

}  // namespace assetgen
