// The catalogue's sounds, synthesised (see synth.h) and written as WAV or MP3 by their file's
// extension; MP3s carry the encoder's delay and padding so that loops stay gapless. A looped MP3
// is encoded with its own end before its start and its start after its end, and its tag says to
// drop both: the decoder then meets each edge in the middle of the music, as it does when the
// loop comes round, and the join decodes without the ring of an edge.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assetgen.h"
#include "paint.h"
#include "synth.h"

namespace assetgen {

namespace {

constexpr int kRate = kSampleRate;

std::vector<short> toPcm(const std::vector<float>& s) {
    std::vector<short> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32000));
    return pcm;
}

bool writeWav(const fs::path& dst, const std::vector<short>& pcm) {
    std::ofstream out(dst, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(pcm.size() * 2);
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return bool(out);
}

// CRC-16 as the encoder's tag uses it (the reflected 0x8005 polynomial, from 0).
uint16_t tagCrc(const unsigned char* p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Adds to the delay and padding of the encoder's tag frame; false when it has no tag or the sums
// do not fit.
bool lengthenTagTrim(unsigned char* tag, size_t len, int moreDelay, int morePadding) {
    constexpr size_t kTagCrcAt = 190;
    if (len < kTagCrcAt + 2) return false;
    size_t info = 0;
    while (info + 4 < 64 && std::string(reinterpret_cast<char*>(tag + info), 4) != "Info" &&
           std::string(reinterpret_cast<char*>(tag + info), 4) != "Xing")
        ++info;
    size_t trim = info + 120 + 21;  // after the frame counts and table, the encoder's fields
    if (info + 4 >= 64 || trim + 3 > kTagCrcAt) return false;
    unsigned char* d = tag + trim;
    int delay = (d[0] << 4) | (d[1] >> 4), padding = ((d[1] & 0x0f) << 8) | d[2];
    delay += moreDelay, padding += morePadding;
    if (delay > 0xfff || padding > 0xfff) return false;
    d[0] = uint8_t(delay >> 4), d[1] = uint8_t(((delay & 0x0f) << 4) | (padding >> 8));
    d[2] = uint8_t(padding & 0xff);
    uint16_t crc = tagCrc(tag, kTagCrcAt);
    tag[kTagCrcAt] = uint8_t(crc >> 8), tag[kTagCrcAt + 1] = uint8_t(crc & 0xff);
    return true;
}

bool writeMp3(const fs::path& dst, std::vector<short> pcm, int kbps, bool loops) {
    // The music either side of a loop's edges: one and a half frames, so that the decoder's
    // overlap has settled by the first sample kept.
    constexpr size_t kWrap = 1728;
    size_t wrap = loops && pcm.size() > 2 * kWrap ? kWrap : 0;
    if (wrap) {
        std::vector<short> round(pcm.end() - long(wrap), pcm.end());
        round.insert(round.end(), pcm.begin(), pcm.end());
        round.insert(round.end(), pcm.begin(), pcm.begin() + long(wrap));
        pcm = std::move(round);
    }
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);  // the tag carries delay and padding, for gapless loops
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 8192);
    int len = lame_encode_buffer(gf, pcm.data(), pcm.data(), int(pcm.size()), mp3.data(),
                                 int(mp3.size()));
    int tail = len < 0 ? -1 : lame_encode_flush(gf, mp3.data() + len, int(mp3.size()) - len);
    bool ok = len >= 0 && tail >= 0;
    if (ok) {
        mp3.resize(size_t(len + tail));
        unsigned char tag[4096];
        size_t tagLen = lame_get_lametag_frame(gf, tag, sizeof tag);
        if (wrap && !lengthenTagTrim(tag, tagLen, int(wrap), int(wrap))) {
            std::fprintf(stderr, "assetgen: %s: the tag cannot hold the loop's trim\n",
                         dst.c_str());
            ok = false;
        }
        if (tagLen > 0 && tagLen <= mp3.size()) std::copy(tag, tag + tagLen, mp3.begin());
        std::ofstream out(dst, std::ios::binary);
        out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
        ok = ok && bool(out);
    }
    lame_close(gf);
    return ok;
}

}  // namespace

bool makeSound(const Context& ctx, const nlohmann::json& e) {
    const std::string rel = e.value("path", ""), kind = e.value("kind", "effect");
    if (rel.empty()) {
        std::fprintf(stderr, "assetgen: sound entry without path: %s\n", e.dump().c_str());
        return false;
    }
    if (copyRealAsset(ctx, rel)) return true;
    const bool loops = e.value("loops", false);
    std::vector<float> s = synthesise(fs::path(rel).stem().string(), kind);
    if (loops) joinWhereSteady(s);
    fs::path dst = prepareOutput(ctx, rel);
    std::string ext = dst.extension().string();
    // Ambience sits under the music: a lower rate keeps its files small.
    const int kbps = kind == "ambience" ? 64 : 96;
    bool ok = ext == ".wav"   ? writeWav(dst, toPcm(s))
              : ext == ".mp3" ? writeMp3(dst, toPcm(s), kbps, loops)
                              : false;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write sound %s\n", rel.c_str());
    return ok;
}

}  // namespace assetgen
