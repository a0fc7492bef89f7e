// The catalogue's sounds, synthesised (see synth.h) and written as WAV or MP3 by their file's
// extension; MP3s carry the encoder's delay and padding so that loops stay gapless.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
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

bool writeMp3(const fs::path& dst, std::vector<short> pcm) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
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
        if (tagLen > 0 && tagLen <= mp3.size()) std::copy(tag, tag + tagLen, mp3.begin());
        std::ofstream out(dst, std::ios::binary);
        out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
        ok = bool(out);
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
    std::vector<float> s = synthesise(fs::path(rel).stem().string(), kind);
    fs::path dst = prepareOutput(ctx, rel);
    std::string ext = dst.extension().string();
    bool ok = ext == ".wav"   ? writeWav(dst, toPcm(s))
              : ext == ".mp3" ? writeMp3(dst, toPcm(s))
                              : false;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write sound %s\n", rel.c_str());
    return ok;
}

}  // namespace assetgen
