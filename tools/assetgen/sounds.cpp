// Short synthesized sounds, each voiced by a hash of its name so that no two sound alike:
// effects are single blips, bursts or sweeps under a second; music and ambience are loops of a
// few seconds whose end runs into their start without a click.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318531f;

float wave(int timbre, float phase, std::minstd_rand& rng) {
    float s = std::sin(phase);
    switch (timbre) {
        case 0:
            return s;
        case 1:
            return std::tanh(3 * s);  // reedy
        case 2:
            return 2 * (phase / kTau - std::floor(phase / kTau + 0.5f));  // buzz
        default:
            return 0.5f * s + 0.5f * (float(rng() % 2001) / 1000.0f - 1);  // noisy hit
    }
}

std::vector<float> effect(uint32_t h) {
    std::minstd_rand rng(h);
    float seconds = 0.18f + float(h % 40) / 100.0f;
    float f0 = 180.0f * std::pow(2.0f, float((h >> 8) % 24) / 12.0f);
    int timbre = int((h >> 16) % 4);
    float sweep = float(int((h >> 20) % 5) - 2) * 0.6f;  // octaves over the sound
    std::vector<float> out(size_t(seconds * kRate));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate, u = t / seconds;
        phase += kTau * f0 * std::pow(2.0f, sweep * u) / kRate;
        float env = std::min(1.0f, t / 0.005f) * std::exp(-4.0f * u) * (1 - u);
        out[i] = 0.6f * env * wave(timbre, phase, rng);
    }
    return out;
}

std::vector<float> music(uint32_t h) {
    static const float scale[] = {0, 2, 4, 7, 9, 12, 14, 16};  // pentatonic steps
    std::minstd_rand rng(h);
    const float seconds = 4.0f;
    const int notes = 8;
    const size_t n = size_t(seconds * kRate), perNote = n / notes;
    float root = 110.0f * std::pow(2.0f, float(h % 12) / 12.0f);
    int timbre = int((h >> 4) % 3);
    std::vector<float> out(n);
    float phase = 0;
    for (int k = 0; k < notes; ++k) {
        float f = root * 2 * std::pow(2.0f, scale[rng() % 8] / 12.0f);
        for (size_t i = 0; i < perNote; ++i) {
            float u = float(i) / perNote;
            phase += kTau * f / kRate;
            float env =
                std::min(1.0f, u * 40) * std::sin(3.14159265f * std::sqrt(u) + 0.0f) * (1 - u);
            out[k * perNote + i] += 0.35f * std::max(0.0f, env) * wave(timbre, phase, rng);
        }
    }
    // A drone with a whole number of cycles per loop joins itself at the loop point.
    float cycles = std::round(root / 2 * seconds);
    for (size_t i = 0; i < n; ++i) out[i] += 0.2f * std::sin(kTau * cycles * float(i) / n);
    return out;
}

std::vector<float> ambience(uint32_t h) {
    std::minstd_rand rng(h);
    const float seconds = 3.0f, fade = 0.5f;
    const size_t n = size_t(seconds * kRate), f = size_t(fade * kRate);
    std::vector<float> raw(n + f);
    float lp = 0, cutoff = 0.01f + float(h % 40) / 1000.0f;
    for (auto& s : raw) {
        lp += cutoff * ((float(rng() % 2001) / 1000.0f - 1) - lp);
        s = 2.5f * lp;
    }
    // The tail fades into the head, so the loop has no seam.
    std::vector<float> out(raw.begin(), raw.begin() + long(n));
    for (size_t i = 0; i < f; ++i) {
        float a = float(i) / f;
        out[i] = raw[i] * a + raw[n + i] * (1 - a);
    }
    float cycles = std::round((55.0f + float((h >> 8) % 40)) * seconds);
    for (size_t i = 0; i < n; ++i) out[i] += 0.15f * std::sin(kTau * cycles * float(i) / n);
    return out;
}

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
    uint32_t h = hashName(fs::path(rel).filename().string());
    std::vector<float> s = kind == "music"      ? music(h)
                           : kind == "ambience" ? ambience(h)
                                                : effect(h);
    fs::path dst = prepareOutput(ctx, rel);
    std::string ext = dst.extension().string();
    bool ok = ext == ".wav"   ? writeWav(dst, toPcm(s))
              : ext == ".mp3" ? writeMp3(dst, toPcm(s))
                              : false;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write sound %s\n", rel.c_str());
    return ok;
}

}  // namespace assetgen
