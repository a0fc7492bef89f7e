/*
 * Decides which assets a rebuild may skip. assetFiles turns a manifest entry into an id, its
 * output files and a hash of its inputs, and Cache compares that hash, mixed with the generator's
 * fingerprint, with the one stored under the id. Ask stale before making an asset, call made once
 * it has succeeded, and call save at the end, as new keys live only in memory until then.
 */
#include "cache.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// Passing an earlier result as h continues the hash, so several texts can feed one key; their
// order matters.
uint64_t fnv(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A file that cannot be opened reads as an empty string, which leaves a chained hash unchanged.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string retina(const std::string& rel) {
    fs::path p(rel);
    return (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string()))
        .generic_string();
}

}  // namespace

AssetFiles assetFiles(const Context& ctx, const std::string& section, const nlohmann::json& e) {
    AssetFiles a;
    // The entry is hashed as compact re-serialised JSON, so changes of spacing in the manifest do
    // not alter the key.
    a.key = fnv(e.dump());
    std::error_code ec;
    if (section == "images") {
        a.id = e.value("path", "");
        a.outputs = {a.id, retina(a.id)};
        a.sheetKind = e.value("kind", "misc");
    } else if (section == "atlases") {
        a.id = e.value("image", "");
        a.outputs = {a.id};
        a.sheetKind = "atlas";
        // The entry holds only the descriptors' names, so their contents are chained in; otherwise
        // an edited rectangle would go unnoticed.
        for (const auto& d : e.value("descriptors", nlohmann::json::array()))
            if (d.is_string()) a.key = fnv(readAll(ctx.source / d.get<std::string>()), a.key);
    } else if (section == "fonts") {
        a.id = e.value("path", "");
        a.outputs = {a.id, e.value("page", "")};
    } else {
        a.id = e.value("path", "");
        a.outputs = {a.id};
    }
    a.always = !a.id.empty() && fs::is_regular_file(ctx.source / a.id, ec);
    return a;
}

uint64_t generatorFingerprint() {
    // On Linux this path is the running executable itself.
    return fnv(readAll("/proc/self/exe"));
}

Cache::Cache(fs::path file, uint64_t fingerprint)
    : file_(std::move(file)), fingerprint_(fingerprint) {
    // A missing file simply leaves no keys, which makes every asset stale.
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
        // Splitting at the first space keeps ids that contain spaces whole: "00000000000000ff a
        // b.png" gives key 255 for "a b.png".
        auto space = line.find(' ');
        if (space == std::string::npos) continue;
        keys_[line.substr(space + 1)] = std::strtoull(line.substr(0, space).c_str(), nullptr, 16);
    }
}

bool Cache::stale(const AssetFiles& a, const fs::path& out) const {
    if (a.always || a.id.empty()) return true;
    auto it = keys_.find(a.id);
    // One comparison covers both causes, since a changed entry or a changed generator alters the
    // mixed value.
    if (it == keys_.end() || it->second != (a.key ^ fingerprint_)) return true;
    std::error_code ec;
    // A matching key is not enough: an output deleted from the resource folder has to be made
    // again. Empty names, such as a font without a page, are passed over.
    for (const auto& f : a.outputs)
        if (!f.empty() && !fs::is_regular_file(out / f, ec)) return true;
    return false;
}

void Cache::made(const AssetFiles& a) {
    // Real assets are not recorded, because stale answers true for them without looking up a key.
    if (!a.always && !a.id.empty()) keys_[a.id] = a.key ^ fingerprint_;
}

bool Cache::save() const {
    fs::path tmp = file_;
    tmp += ".tmp";
    {
        // The inner block closes the temporary file before it is renamed over the old one.
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& [id, key] : keys_) {
            // Sixteen hex digits and the terminating zero.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
            out << hex << ' ' << id << '\n';
        }
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file_, ec);
    if (ec)
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", file_.c_str(),
                     ec.message().c_str());
    return !ec;
}

}  // namespace assetgen
