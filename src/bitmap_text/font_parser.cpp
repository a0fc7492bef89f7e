/*
 * Reads the lines of a text-format BMFont file into a BitmapFont. parseFontLine splits a line into
 * a keyword and pairs, and FontReader hands the pairs to the handler for that keyword; other
 * keywords are ignored. Order matters, since a char line needs its page line before it. A line
 * with an unusable field is skipped with a console message and reading goes on, so the result may
 * be a partial or empty font. Sheets are left null for the caller to make.
 */
#include "bitmap_text/font_parser.h"

#include <charconv>
#include <cmath>

#include "engine/log.h"

namespace bitmap_text {

namespace {

// The carriage return counts as blank, so an unquoted value at the end of a line with a CRLF
// ending does not take it in.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool isWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Page coordinates and sizes stay far inside int range, so frame arithmetic cannot overflow.
constexpr double kMaxCoordinate = 1 << 24;

// Collects one font over a single read. The source is a view used in messages, so its text must
// outlive the reader; take() moves the font out and leaves the reader spent.
class FontReader {
  public:
    explicit FontReader(std::string_view source) : source_(source) {}

    void read(const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            lineNo_ = i + 1;
            FontLine line = parseFontLine(lines[i]);
            if (line.keyword == "info" || line.keyword == "common") {
                for (auto& [k, v] : line.pairs) font_.info[k] = v;
            } else if (line.keyword == "page") {
                page(line.pairs);
            } else if (line.keyword == "char") {
                glyph(line.pairs);
            } else if (line.keyword == "kerning") {
                kerning(line.pairs);
            }
        }
        // The metrics wait until all lines are in, as they come from the merged pairs, where a
        // later value for a key replaces an earlier one.
        font_.lineHeight = metric("lineHeight");
        font_.base = metric("base");
        if (wideLines_ > 0) {
            engine::console("font " + std::string(source_) + ": " + std::to_string(wideLines_) +
                            " lines name characters above 255 (a character is one byte); skipped");
        }
    }

    BitmapFont take() { return std::move(font_); }

  private:
    void page(const Fields& p) {
        auto id = whole(p, "id", 0, kMaxCoordinate);
        auto file = p.find("file");
        if (!id) return;
        if (file == p.end()) return skip("page without file");
        int pageId = static_cast<int>(*id);
        if (font_.spritesheets.count(pageId)) {
            // The page's frames are gone with it, so the glyphs read so far for it draw nothing.
            size_t before = font_.sprites.size();
            std::erase_if(font_.sprites, [&](const auto& s) { return s.second.page == pageId; });
            if (font_.sprites.size() != before) {
                engine::console("font " + std::string(source_) + " line " +
                                std::to_string(lineNo_) + ": page " + std::to_string(pageId) +
                                " is given again; the glyphs before it are not drawn");
            }
        }
        // The new page starts with no frames, so positions count from 1 again. Glyph records in
        // chars stay, and the layout still moves the pen by their advance.
        font_.spritesheets[pageId] = FontPage{file->second, {}, nullptr};
    }

    void glyph(const Fields& p) {
        auto id = character(p, "id");
        auto width = whole(p, "width", -kMaxCoordinate, kMaxCoordinate);
        auto height = whole(p, "height", -kMaxCoordinate, kMaxCoordinate);
        auto xoffset = number(p, "xoffset"), yoffset = number(p, "yoffset");
        auto xadvance = number(p, "xadvance");
        if (!id || !width || !height || !xoffset || !yoffset || !xadvance) return;
        Glyph g{*id, *width, *height, *xoffset, *yoffset, *xadvance};
        // A glyph without area, such as a space of width 0, needs no position or page. If it was
        // drawable before, its old frame stays in the page, because removing it would shift the
        // positions other glyphs hold.
        if (!g.drawn()) {
            font_.chars[*id] = std::move(g);
            font_.sprites.erase(*id);
            return;
        }
        auto x = whole(p, "x", 0, kMaxCoordinate), y = whole(p, "y", 0, kMaxCoordinate);
        auto pageId = whole(p, "page", 0, kMaxCoordinate);
        if (!x || !y || !pageId) return;
        auto page = font_.spritesheets.find(static_cast<int>(*pageId));
        if (page == font_.spritesheets.end()) {
            return skip("character " + std::to_string(*id) + " is on page " +
                        p.find("page")->second + ", which has no page line");
        }
        auto& frames = page->second.frames;
        auto frame = glyphFrame(static_cast<int>(*x), static_cast<int>(*y),
                                static_cast<int>(*width), static_cast<int>(*height));
        // Stored only after every check, so a skipped line leaves an earlier record of the same
        // character as it was.
        font_.chars[*id] = std::move(g);
        // A char line given again for the same id on the same page replaces the glyph's frame,
        // so a font cannot grow a page's frames without end.
        if (auto old = font_.sprites.find(*id);
            old != font_.sprites.end() && old->second.page == page->first) {
            frames[old->second.frame - 1] = frame;
            return;
        }
        frames.push_back(frame);
        // Positions count from 1, so the size after the push is the new frame's own: the third
        // frame gets 3.
        font_.sprites[*id] = GlyphSet{page->first, static_cast<int>(frames.size()), nullptr};
    }

    void kerning(const Fields& p) {
        auto first = character(p, "first");
        auto second = character(p, "second");
        auto amount = number(p, "amount");
        if (!first || !second || !amount) return;
        font_.kernings[BitmapFont::kerningKey(*first, *second)] = *amount;
    }

    // A number field; a missing or unreadable one skips the line with a console line.
    std::optional<double> number(const Fields& p, std::string_view key) {
        auto it = p.find(key);
        if (it == p.end()) {
            skip("no " + std::string(key));
            return std::nullopt;
        }
        auto v = readNumber(it->second);
        if (!v) skip(std::string(key) + " \"" + it->second + "\" is not a number");
        return v;
    }
    std::optional<double> whole(const Fields& p, std::string_view key, double lo, double hi) {
        auto v = number(p, key);
        // The range is checked on the double, before callers cast to int, where a value out of
        // range would be undefined behaviour.
        if (v && (*v != std::floor(*v) || *v < lo || *v > hi)) {
            skip(std::string(key) + " " + p.find(key)->second + " is not a usable whole number");
            return std::nullopt;
        }
        return v;
    }
    // A character is one byte.
    std::optional<unsigned char> character(const Fields& p, std::string_view key) {
        auto v = number(p, key);
        if (!v) return std::nullopt;
        if (*v == std::floor(*v) && *v > 255) {
            // Fonts made for Unicode have many of these: one line for all of them, at the end.
            if (wideLine_ != lineNo_) ++wideLines_;
            // Marking the line as skipped too keeps skip() quiet about its other faults. A kerning
            // line with two wide characters is counted once.
            wideLine_ = skipped_ = lineNo_;
            return std::nullopt;
        }
        if (*v != std::floor(*v) || *v < 0) {
            skip(std::string(key) + " " + p.find(key)->second +
                 " is not a character from 0 to 255");
            return std::nullopt;
        }
        return static_cast<unsigned char>(*v);
    }

    double metric(const char* key) {
        auto it = font_.info.find(key);
        // Calls readNumber directly, since number() would blame the last line read for a key
        // missing from the whole file.
        auto v = it == font_.info.end() ? std::nullopt : readNumber(it->second);
        if (v) return *v;
        engine::console("font " + std::string(source_) + ": no readable " + key + ", using 0");
        return 0;
    }

    // One console line per skipped line, however many faults it has.
    void skip(const std::string& why) {
        if (skipped_ == lineNo_) return;
        skipped_ = lineNo_;
        engine::console("font " + std::string(source_) + " line " + std::to_string(lineNo_) + ": " +
                        why + "; line skipped");
    }

    std::string_view source_;
    BitmapFont font_;
    size_t lineNo_ = 0, skipped_ = 0;
    size_t wideLines_ = 0, wideLine_ = 0;
};

}  // namespace

// The line info face="My Font" size=32 gives the keyword info and the pairs face with My Font and
// size with 32. Each round takes at least one key character, so the loop ends.
FontLine parseFontLine(std::string_view s) {
    FontLine line;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && isBlank(s[i])) ++i;
    };
    auto word = [&] {
        size_t b = i;
        while (i < s.size() && isWordChar(s[i])) ++i;
        return s.substr(b, i - b);
    };
    skipBlanks();
    line.keyword = word();
    skipBlanks();
    while (i < s.size()) {
        std::string_view key = word();
        // The equals sign must follow the key directly; pairs read before the break are kept.
        if (key.empty() || i >= s.size() || s[i] != '=') {
            line.complete = false;
            break;
        }
        ++i;
        std::string_view value;
        // A quoted value may hold blanks. Without a closing quote the value runs to the next blank
        // and keeps its opening quote.
        size_t close = i < s.size() && s[i] == '"' ? s.find('"', i + 1) : std::string_view::npos;
        if (close != std::string_view::npos) {
            value = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t b = i;
            while (i < s.size() && !isBlank(s[i])) ++i;
            value = s.substr(b, i - b);
        }
        line.pairs.insert_or_assign(std::string(key), std::string(value));
        skipBlanks();
    }
    return line;
}

std::optional<double> readNumber(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be the number, so 12px and +5 are refused. from_chars also reads inf and
    // nan, which the last test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::string> otherFormat(const std::vector<std::string>& lines) {
    for (const auto& l : lines) {
        std::string_view line = l;
        if (line.starts_with("BMF")) return "binary BMFont";
        size_t i = 0;
        if (line.starts_with("\xEF\xBB\xBF")) i = 3;  // a byte-order mark
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i == line.size()) continue;  // blank lines before the first one that says
        if (line[i] == '<') return "XML BMFont";
        // The first line with anything on it decides. A file of blank lines gives no format
        // either, and is then parsed as text.
        return std::nullopt;
    }
    return std::nullopt;
}

BitmapFont parseFont(const std::vector<std::string>& lines, std::string_view source) {
    FontReader reader(source);
    reader.read(lines);
    return reader.take();
}

}  // namespace bitmap_text
