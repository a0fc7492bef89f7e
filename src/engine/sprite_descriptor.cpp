/*
 * Reads sprite sheet descriptions from JSON and shares the built sheets among factories. find and
 * readAllUnder put parsed descriptors into one registry that nothing here erases from, so their
 * pointers stay valid. load builds the sheet, the sets and the sequence info from a descriptor;
 * destroy drops that state but keeps the parsed data for another load. Each factory with a
 * descriptor counts as a user: the first triggers load, and the dispose that brings the count to
 * zero triggers destroy.
 */
#include "engine/sprite_descriptor.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

using nlohmann::json;

PixelRect rectOf(const json& j) {
    return {j.value("x", 0), j.value("y", 0), j.value("width", 0), j.value("height", 0)};
}

// textureRect, spriteColorRect and spriteSourceSize must be there: at() throws without them, and
// parse then refuses the whole sheet. Missing numbers inside them count as 0.
SpriteFrame frameOf(const json& j) {
    SpriteFrame f;
    f.name = j.value("name", "");
    f.textureRect = rectOf(j.at("textureRect"));
    const json& color = j.at("spriteColorRect");
    f.colorX = color.value("x", 0);
    f.colorY = color.value("y", 0);
    const json& source = j.at("spriteSourceSize");
    f.sourceW = source.value("width", 0);
    f.sourceH = source.value("height", 0);
    f.trimmed = j.value("spriteTrimmed", false);
    return f;
}

// Kept for the life of the process: factories held by other long-lived objects release their
// sheets at exit, after function statics would already be gone.
std::map<std::string, std::unique_ptr<SpriteSheetDescriptor>>& registry() {
    static auto* r = new std::map<std::string, std::unique_ptr<SpriteSheetDescriptor>>();
    return *r;
}

// The descriptor file of a module path, trying the path as written and then with its dots read
// as folder separators.
std::optional<std::pair<std::string, files::fs::path>> locate(const std::string& modulePath) {
    std::string dotted = modulePath;
    std::replace(dotted.begin(), dotted.end(), '.', '/');
    for (const std::string& candidate : {modulePath, dotted}) {
        auto p = files::pathFor(candidate + ".json", files::Base::Resource);
        if (p && files::exists(*p)) return std::make_pair(candidate, *p);
    }
    return std::nullopt;
}

}  // namespace

SpriteSheetDescriptor* SpriteSheetDescriptor::find(const std::string& modulePath) {
    auto& reg = registry();
    if (auto it = reg.find(modulePath); it != reg.end()) return it->second.get();
    auto where = locate(modulePath);
    if (!where) {
        console("sprite: no sprite sheet " + modulePath);
        return nullptr;
    }
    const auto& [module, path] = *where;
    // A second lookup, under the spelling that matched: when a.b is found as a/b, both names must
    // share one descriptor and with it one user count.
    if (auto it = reg.find(module); it != reg.end()) return it->second.get();
    auto text = files::readFile(path);
    // An unreadable file becomes a null value and broken JSON a discarded one; parse fails on both
    // and writes the console line. Failures are not registered, so the next find tries again.
    json j = text ? json::parse(*text, nullptr, false) : json();
    auto d = parse(module, j);
    if (!d) return nullptr;
    SpriteSheetDescriptor* found = d.get();
    reg.emplace(module, std::move(d));
    return found;
}

void SpriteSheetDescriptor::readAllUnder(const std::string& folder) {
    auto root = files::pathFor(folder, files::Base::Resource);
    if (!root) return;
    // Descriptors are a few kilobytes; the large JSON beside them (cut-scene timelines) is not
    // even read.
    constexpr uintmax_t kLargest = 64 * 1024;
    std::error_code ec;
    for (files::fs::recursive_directory_iterator it(*root, ec), end; !ec && it != end;
         it.increment(ec)) {
        const files::fs::path& path = it->path();
        if (path.extension() != ".json" || !it->is_regular_file(ec) || it->file_size(ec) > kLargest)
            continue;
        // The key has the form find looks up: folder art with ui/button.json below it gives
        // art/ui/button.
        std::string module =
            folder + "/" + path.lexically_relative(*root).replace_extension().string();
        if (registry().contains(module)) continue;
        auto text = files::readFile(path);
        // Other JSON is passed over before parsing, which also spares it the console line parse
        // writes on a missing key.
        if (!text || text->find("\"frameLists\"") == std::string::npos) continue;
        json j = json::parse(*text, nullptr, false);
        if (auto d = parse(module, j)) registry().emplace(module, std::move(d));
    }
}

std::unique_ptr<SpriteSheetDescriptor> SpriteSheetDescriptor::parse(const std::string& modulePath,
                                                                    const json& j) {
    auto d = std::make_unique<SpriteSheetDescriptor>();
    d->module_ = modulePath;
    try {
        d->image_ = j.at("image").get<std::string>();
        for (const json& l : j.at("frameLists")) {
            FrameList list{l.at("name").get<std::string>(), {}};
            for (const json& f : l.at("frames")) list.frames.push_back(frameOf(f));
            d->lists_.push_back(std::move(list));
        }
        for (const json& s : j.at("sequences")) {
            Definition def;
            def.name = s.at("name").get<std::string>();
            def.frameList = s.value("frameList", def.name);
            def.startFrame = s.at("startFrame").get<int>();
            def.frameCount = s.at("frameCount").get<int>();
            def.frameRate = s.value("frameRate", 30.0);
            def.loopCount = s.value("loopCount", 0);
            def.xReference = s.value("xReference", 0.0);
            def.yReference = s.value("yReference", 0.0);
            if (s.contains("spriteSourceSize")) {
                def.sourceW = s["spriteSourceSize"].value("width", 0);
                def.sourceH = s["spriteSourceSize"].value("height", 0);
            }
            if (s.contains("unscaledSpriteRect")) def.unscaled = rectOf(s["unscaledSpriteRect"]);
            def.skip = s.value("skip", false);
            // load divides by the rate, so zero or less refuses the sheet here.
            if (def.frameRate <= 0)
                throw std::runtime_error("sequence " + def.name + " has no rate");
            d->definitions_.push_back(std::move(def));
        }
    } catch (const std::exception& e) {
        console("sprite: bad sprite sheet " + modulePath + ": " + e.what());
        return nullptr;
    }
    return d;
}

const SpriteSheetLoad& SpriteSheetDescriptor::load() {
    auto out = std::make_unique<SpriteSheetLoad>();
    std::vector<SpriteFrame> all;
    for (const auto& l : lists_) {
        // The lists are joined in file order into one run, and startFrame counts along it: with
        // lists of 4 and 6 frames, the second list begins at 5.
        all.insert(all.end(), l.frames.begin(), l.frames.end());
        out->shapes[l.name] = json::object();
    }
    out->sheet = newImageSheet(image_, std::move(all));
    for (const auto& def : definitions_) {
        if (def.skip) continue;
        auto set = std::make_shared<SpriteSet>(out->sheet, def.startFrame, def.frameCount);
        // The set already begins at startFrame, so its sequence starts at 1. 12 frames at 24 a
        // second last 500 ms.
        set->add(def.name, 1, def.frameCount, def.frameCount / def.frameRate * 1000, def.loopCount,
                 Point{def.xReference, def.yReference});
        SpriteSequenceInfo info;
        info.set = set;
        info.xReference = def.xReference;
        info.yReference = def.yReference;
        info.sourceW = def.sourceW;
        info.sourceH = def.sourceH;
        info.unscaledSpriteRect = def.unscaled;
        for (const auto& l : lists_) {
            if (l.name == def.frameList) info.frames = &l.frames;
        }
        info.frameRate = def.frameRate;
        info.frameCount = def.frameCount;
        info.fpss = def.frameRate / 1000;
        info.startFrame = def.startFrame;
        // A repeated name keeps its first place in order while the later definition replaces its
        // info, so SpriteFactory gets one set for each name.
        if (!out->setInfo.count(def.name)) out->order.push_back(def.name);
        out->setInfo[def.name] = std::move(info);
    }
    // This frees the state of an earlier load, so references returned by that one must not be used
    // any more.
    state_ = std::move(out);
    return *state_;
}

void SpriteSheetDescriptor::destroy() {
    // Sprites hold their sets and sets their sheet by shared pointer, so sprites still on show
    // keep their pictures.
    state_.reset();
}

// ---------------------------------------------------------------------------------------------

SpriteFactory::SpriteFactory(const std::string& modulePath)
    : descriptor_(SpriteSheetDescriptor::find(modulePath)) {
    if (!descriptor_) return;
    // The second test covers a state dropped by destroy while other factories were still counted.
    if (descriptor_->users_++ == 0 || !descriptor_->loaded()) descriptor_->load();
    const SpriteSheetLoad& state = *descriptor_->state();
    for (const auto& name : state.order) sets_.push_back(state.setInfo.at(name).set);
}

std::shared_ptr<Sprite> SpriteFactory::newSprite(Group* parent) const {
    return engine::newSprite(parent, sets_);
}

void SpriteFactory::dispose() {
    if (!descriptor_) return;
    if (--descriptor_->users_ <= 0) {
        descriptor_->users_ = 0;
        descriptor_->destroy();
    }
    // With the pointer cleared a second dispose does nothing, so one factory leaves the count only
    // once.
    descriptor_ = nullptr;
    sets_.clear();
}

}  // namespace engine
