#include "engine/texture_memory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/driver_textures.h"
#include "engine/log.h"

namespace engine {

namespace {

struct Entry {
    int holders = 0;
    size_t bytes = 0;
};

std::unordered_map<std::string, Entry>& entries() {
    static std::unordered_map<std::string, Entry> e;
    return e;
}
size_t g_used = 0;

// A decoded picture of a file, in the forms the renderer asks for.
struct Picture {
    int holders = 0;  // image and mask holders of the file
    SDL_Texture* image = nullptr;
    SDL_Texture* mask = nullptr;
    SDL_Texture* silhouette = nullptr;
    bool imageTried = false, maskTried = false, silhouetteTried = false;
    bool imageQueued = false, maskQueued = false;  // with the workers, not uploaded yet
    bool opaque = false;
    textures::Area shown;  // the smallest rectangle holding every pixel not fully clear
    size_t bytes = 0;
};

SDL_Renderer* g_renderer = nullptr;
bool g_letGo = false;  // a picture lost its last holder since the last collection

std::unordered_map<std::string, Picture>& pictures() {
    static std::unordered_map<std::string, Picture> p;
    return p;
}

// The file as ARGB8888 pixels (B, G, R, A in memory: the order the driver keeps, so the upload
// copies nothing more) with every pixel passed through fn(p, x, y); null when unreadable. A
// decoded RGBA picture has its red and blue swapped in place rather than copied: a level's
// pictures are decoded while it is built, and one buffer a picture in place of two keeps that
// peak lower.
template <typename Fn>
SDL_Surface* loadPixels(const std::string& file, Fn fn) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return nullptr;
    Uint32 format = s->format->format;
    bool swap = format == SDL_PIXELFORMAT_ABGR8888;
    if (format != SDL_PIXELFORMAT_ARGB8888 && !swap) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
        if (!s) return nullptr;
    }
    if (swap) {
        // The surface now holds ARGB8888 pixels; say so before anything reads its format.
        SDL_PixelFormat* argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
        if (!argb) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        SDL_FreeFormat(s->format);
        s->format = argb;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* px = row + 4 * x;
            if (swap) std::swap(px[0], px[2]);
            fn(px, x, y);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// The pixels of a file as an image or a mask, with whether every pixel is opaque and the
// smallest rectangle holding every pixel not fully clear: touches no renderer, so it runs on any
// thread.
SDL_Surface* decodePixels(const std::string& file, TextureKind kind, bool& opaque,
                          textures::Area& shown) {
    opaque = true;
    shown = {};
    if (kind == TextureKind::Mask)
        // A greyscale PNG loads without alpha: its grey (times any alpha it has) becomes the
        // alpha.
        return loadPixels(file, [](Uint8* px, int, int) {
            int grey = (px[2] * 299 + px[1] * 587 + px[0] * 114) / 1000;
            px[3] = static_cast<Uint8>(grey * px[3] / 255);
            px[0] = px[1] = px[2] = 255;
        });
    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = -1, y1 = -1;
    // Colours multiplied by their opacity, as the renderer draws them.
    SDL_Surface* s = loadPixels(file, [&](Uint8* px, int x, int y) {
        driver::premultiply(px);
        opaque = opaque && px[3] == 255;
        if (px[3] == 0) return;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    });
    if (x1 >= 0) shown = textures::Area{x0, y0, x1 + 1 - x0, y1 + 1 - y0};
    return s;
}

SDL_Texture* upload(SDL_Surface* s, Picture& p) {
    if (!s) return nullptr;
    SDL_Texture* t = driver::texture(g_renderer, s);
    if (t) p.bytes += size_t(s->w) * size_t(s->h) * 4;
    SDL_FreeSurface(s);
    return t;
}

// Decoding on a worker thread, for runs in real time with a window: the first holder of a
// picture queues it, the worker decodes it, and the main thread uploads what is ready between
// frames (see textures::pump). Decoded pixels wait for their upload only, and the picture in
// decoding and those waiting together stay under kWaitingBytes (one picture at a time past it),
// so that decoding ahead adds little to the memory a level load takes at its peak.
struct Job {
    std::string file;
    TextureKind kind;
    size_t bytes = 0;  // of the decoded picture
};
struct Decoded {
    std::string file;
    TextureKind kind;
    SDL_Surface* pixels = nullptr;
    bool opaque = false;
    textures::Area shown;  // the smallest rectangle holding every pixel not fully clear
};

constexpr size_t kWaitingBytes = size_t(2) << 20;

size_t surfaceBytes(const SDL_Surface* s) {
    return s ? size_t(s->w) * size_t(s->h) * 4 : 0;
}

class Decoder {
  public:
    ~Decoder() { stop(); }

    void start() {
        if (!workers_.empty()) return;
        // One worker keeps the pictures waiting for their upload few (and see main: every
        // thread allocates from the one heap).
        const unsigned n = 1;
        std::lock_guard lock(m_);
        stopping_ = false;
        for (unsigned i = 0; i < n; ++i)
            workers_.emplace_back([this] {
                work();
                // SDL keeps a thread's error text (an unreadable file's) in storage of its
                // own, freed only when asked.
                SDL_TLSCleanup();
            });
    }

    void stop() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (auto& t : workers_) t.join();
        workers_.clear();
        for (auto& d : done_) SDL_FreeSurface(d.pixels);
        done_.clear();
        waitingBytes_ = 0;
    }

    bool running() const { return !workers_.empty(); }

    void push(Job job) {
        {
            std::lock_guard lock(m_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // The oldest decoded picture, if any is ready.
    bool take(Decoded& out) {
        std::lock_guard lock(m_);
        if (done_.empty()) return false;
        out = done_.front();
        done_.pop_front();
        release(out);
        return true;
    }

    // That picture decoded, now: taken from the ready ones, waited for while a worker has it,
    // or decoded here when it is still queued (dropped then instead, when it is not wanted).
    Decoded finish(const std::string& file, TextureKind kind, bool wanted = true) {
        std::unique_lock lock(m_);
        auto same = [&](const auto& x) { return x.file == file && x.kind == kind; };
        for (;;) {
            if (auto it = std::find_if(done_.begin(), done_.end(), same); it != done_.end()) {
                Decoded d = *it;
                done_.erase(it);
                release(d);
                return d;
            }
            if (auto it = std::find_if(jobs_.begin(), jobs_.end(), same); it != jobs_.end()) {
                jobs_.erase(it);
                lock.unlock();
                Decoded d{file, kind, nullptr, false};
                if (!wanted) return d;
                d.pixels = decodePixels(file, kind, d.opaque, d.shown);
                return d;
            }
            // One being decoded is waited for only when wanted; otherwise its pixels are freed
            // when they are taken (see pump), as nobody asks for them then.
            if (!wanted || std::none_of(busy_.begin(), busy_.end(), same))
                return {file, kind, nullptr, false};
            finished_.wait(lock);
        }
    }

  private:
    void release(const Decoded& d) {
        waitingBytes_ -= surfaceBytes(d.pixels);
        wake_.notify_all();
    }

    // A picture being decoded holds its file's pixels twice for a while (as read and as RGBA).
    bool roomFor(const Job& job) const {
        return busyBytes_ == 0 ? waitingBytes_ < kWaitingBytes
                               : waitingBytes_ + busyBytes_ + 2 * job.bytes <= kWaitingBytes;
    }

    void work() {
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock,
                       [&] { return stopping_ || (!jobs_.empty() && roomFor(jobs_.front())); });
            if (stopping_) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_.push_back(job);
            busyBytes_ += 2 * job.bytes;
            lock.unlock();
            Decoded d{job.file, job.kind, nullptr, false};
            d.pixels = decodePixels(job.file, job.kind, d.opaque, d.shown);
            lock.lock();
            std::erase_if(busy_,
                          [&](const Job& b) { return b.file == job.file && b.kind == job.kind; });
            busyBytes_ -= 2 * job.bytes;
            waitingBytes_ += surfaceBytes(d.pixels);
            wake_.notify_all();
            done_.push_back(std::move(d));
            finished_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, finished_;
    std::deque<Job> jobs_;
    std::vector<Job> busy_;
    std::deque<Decoded> done_;
    size_t waitingBytes_ = 0, busyBytes_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

Decoder& decoder() {
    static Decoder d;
    return d;
}

bool g_background = false;  // holders queue their pictures for the workers
bool g_missed = false;      // a picture on its way was asked for since the last check

void finishUpload(Picture& p, const Decoded& d) {
    if (d.kind == TextureKind::Mask) {
        p.maskQueued = false;
        p.mask = upload(d.pixels, p);
        if (!p.mask) console("render: cannot load mask " + d.file);
    } else {
        p.imageQueued = false;
        p.image = upload(d.pixels, p);
        p.opaque = p.image && d.opaque;
        p.shown = d.shown;
        if (!p.image) console("render: cannot load texture " + d.file);
    }
}

// A large decoded picture goes to its texture a band of rows at a time, over as many uploads as
// it takes, so that no frame copies all of it; it stays queued (not drawn) until it is all there.
constexpr size_t kBandBytes = size_t(1) << 20;

struct Uploading {
    Decoded d;
    SDL_Texture* texture = nullptr;
    bool stored = false;  // has its storage in the driver's order
    int row = 0;
};
std::optional<Uploading> g_uploading;

bool isUploading(const std::string& file, TextureKind kind) {
    return g_uploading && g_uploading->d.file == file && g_uploading->d.kind == kind;
}

void dropUploading() {
    if (!g_uploading) return;
    if (g_uploading->texture) SDL_DestroyTexture(g_uploading->texture);
    SDL_FreeSurface(g_uploading->d.pixels);
    g_uploading.reset();
}

bool isLarge(const Decoded& d) {
    return d.pixels && d.pixels->format->format == SDL_PIXELFORMAT_ARGB8888 &&
           size_t(d.pixels->pitch) * size_t(d.pixels->h) > 2 * kBandBytes;
}

// The next step of the picture being uploaded: its texture made, given its storage, a band of
// its rows (or all of what is left, when asked). The first two take the driver a while.
bool heavyStepNext() {
    return g_uploading && (!g_uploading->texture || !g_uploading->stored);
}

void uploadStep(bool rest) {
    Uploading& u = *g_uploading;
    SDL_Surface* s = u.d.pixels;
    Picture& p = pictures().find(u.d.file)->second;
    if (!u.texture) {
        u.texture = driver::blankTexture(g_renderer, s->w, s->h);
        if (!u.texture) {
            // Uploaded in one go instead, as a smaller picture is.
            Decoded d = u.d;
            g_uploading.reset();
            finishUpload(p, d);
            return;
        }
        if (!rest) return;
    }
    if (!u.stored) {
        driver::giveStorage(g_renderer, u.texture, s->w, s->h);
        u.stored = true;
        if (!rest) return;
    }
    const int band = std::max(1, static_cast<int>(kBandBytes / size_t(s->pitch)));
    const int rows = rest ? s->h - u.row : std::min(band, s->h - u.row);
    driver::fillRows(u.texture, s, u.row, rows);
    u.row += rows;
    if (u.row < s->h) return;
    p.bytes += size_t(s->w) * size_t(s->h) * 4;
    if (u.d.kind == TextureKind::Mask) {
        p.maskQueued = false;
        p.mask = u.texture;
    } else {
        p.imageQueued = false;
        p.image = u.texture;
        p.opaque = u.d.opaque;
        p.shown = u.d.shown;
    }
    u.texture = nullptr;
    dropUploading();
}

// A queued picture made ready now (the fallback where it is needed before the workers are
// done).
void finishNow(const std::string& file, Picture& p, TextureKind kind) {
    if (isUploading(file, kind)) {
        uploadStep(true);
        return;
    }
    finishUpload(p, decoder().finish(file, kind));
}

void decodeImage(const std::string& file, Picture& p) {
    if (p.imageQueued) finishNow(file, p, TextureKind::Image);
    if (p.imageTried || !g_renderer) return;
    p.imageTried = true;
    bool opaque = true;
    textures::Area shown;
    p.image = upload(decodePixels(file, TextureKind::Image, opaque, shown), p);
    p.opaque = p.image && opaque;
    p.shown = shown;
    if (!p.image) console("render: cannot load texture " + file);
}

void decodeMask(const std::string& file, Picture& p) {
    if (p.maskQueued) finishNow(file, p, TextureKind::Mask);
    if (p.maskTried || !g_renderer) return;
    p.maskTried = true;
    bool opaque = true;
    textures::Area shown;
    p.mask = upload(decodePixels(file, TextureKind::Mask, opaque, shown), p);
    if (!p.mask) console("render: cannot load mask " + file);
}

// Queued for the workers when they run, decoded now otherwise.
void decodeLater(const std::string& file, Picture& p, TextureKind kind) {
    if (!g_background || !g_renderer) {
        if (kind == TextureKind::Image) decodeImage(file, p);
        if (kind == TextureKind::Mask) decodeMask(file, p);
        return;
    }
    bool& tried = kind == TextureKind::Mask ? p.maskTried : p.imageTried;
    bool& queued = kind == TextureKind::Mask ? p.maskQueued : p.imageQueued;
    if (tried) return;
    tried = queued = true;
    decoder().start();
    decoder().push({file, kind, imageBytes(file)});
}

void decodeSilhouette(const std::string& file, Picture& p) {
    if (p.silhouetteTried || !g_renderer) return;
    p.silhouetteTried = true;
    p.silhouette =
        upload(loadPixels(file, [](Uint8* px, int, int) { px[0] = px[1] = px[2] = px[3]; }), p);
}

void release(const std::string& file, Picture& p) {
    // A picture let go before its upload: its pixels are taken back from the workers.
    if (isUploading(file, TextureKind::Image) || isUploading(file, TextureKind::Mask))
        dropUploading();
    if (p.imageQueued) SDL_FreeSurface(decoder().finish(file, TextureKind::Image, false).pixels);
    if (p.maskQueued) SDL_FreeSurface(decoder().finish(file, TextureKind::Mask, false).pixels);
    p.imageQueued = p.maskQueued = false;
    for (SDL_Texture* t : {p.image, p.mask, p.silhouette})
        if (t) SDL_DestroyTexture(t);
    p.image = p.mask = p.silhouette = nullptr;
    p.imageTried = p.maskTried = p.silhouetteTried = false;
    p.bytes = 0;
}

// The first holder of a file decodes what it holds; the count keeps it until it is let go.
void hold(const std::string& file, TextureKind kind) {
    Picture& p = pictures()[file];
    ++p.holders;
    if (kind != TextureKind::Other) decodeLater(file, p, kind);
}

void letGo(const std::string& file) {
    auto it = pictures().find(file);
    if (it != pictures().end() && it->second.holders > 0 && --it->second.holders == 0)
        g_letGo = true;
}

std::string fileOf(const std::string& key, TextureKind kind) {
    static const std::string maskSuffix = "#mask";
    if (kind == TextureKind::Mask && key.ends_with(maskSuffix))
        return key.substr(0, key.size() - maskSuffix.size());
    return key;
}

}  // namespace

size_t textureMemoryUsed() {
    return g_used;
}

size_t imageBytes(const std::string& file) {
    ImageInfo info = imageInfo(file);
    return info.ok ? size_t(info.width) * size_t(info.height) * 4 : 0;
}

TextureUse holdImage(const std::string& file) {
    return TextureUse(file, imageBytes(file), TextureKind::Image);
}

TextureUse::TextureUse(std::string key, size_t bytes, TextureKind kind)
    : key_(std::move(key)), kind_(kind) {
    if (key_.empty()) return;
    Entry& e = entries()[key_];
    if (e.holders++ == 0) {
        e.bytes = bytes;
        g_used += bytes;
    }
    if (kind_ != TextureKind::Other) hold(fileOf(key_, kind_), kind_);
}

TextureUse::TextureUse(TextureUse&& o) noexcept : key_(std::exchange(o.key_, {})), kind_(o.kind_) {}

TextureUse& TextureUse::operator=(TextureUse&& o) noexcept {
    if (this != &o) {
        reset();
        key_ = std::exchange(o.key_, {});
        kind_ = o.kind_;
    }
    return *this;
}

void TextureUse::reset() {
    if (key_.empty()) return;
    auto it = entries().find(key_);
    if (it != entries().end() && --it->second.holders <= 0) {
        g_used -= it->second.bytes;
        entries().erase(it);
    }
    if (kind_ != TextureKind::Other) letGo(fileOf(key_, kind_));
    key_.clear();
}

namespace textures {

void attach(SDL_Renderer* r) {
    if (g_renderer && g_renderer != r) detach(g_renderer);
    g_renderer = r;
}

void detach(SDL_Renderer* r) {
    if (g_renderer != r) return;
    for (auto& [file, p] : pictures()) release(file, p);
    dropUploading();
    decoder().stop();
    g_renderer = nullptr;
}

SDL_Texture* image(const std::string& file) {
    Picture& p = pictures()[file];
    if (p.imageQueued && g_background) {
        g_missed = true;
        return nullptr;
    }
    decodeImage(file, p);
    return p.image;
}

SDL_Texture* mask(const std::string& file) {
    Picture& p = pictures()[file];
    if (p.maskQueued && g_background) {
        g_missed = true;
        return nullptr;
    }
    decodeMask(file, p);
    return p.mask;
}

void decodeInBackground(bool on) {
    if (g_background && !on) finishAll();
    g_background = on;
}

void pump(double budgetMs) {
    // Nothing is ever on its way where pictures decode where they are held.
    if (!g_background && !g_uploading) return;
    using Wall = std::chrono::steady_clock;
    const auto start = Wall::now();
    auto inTime = [&] {
        return std::chrono::duration<double, std::milli>(Wall::now() - start).count() < budgetMs;
    };
    Decoded d;
    bool uploaded = false;
    while (inTime()) {
        if (g_uploading) {
            const bool heavy = heavyStepNext();
            // A slow step is the only one of its pump.
            if (heavy && uploaded) break;
            uploadStep(false);
            uploaded = true;
            if (heavy) break;
            continue;
        }
        if (!decoder().take(d)) break;
        auto it = pictures().find(d.file);
        bool queued =
            it != pictures().end() &&
            (d.kind == TextureKind::Mask ? it->second.maskQueued : it->second.imageQueued);
        if (!queued) {
            SDL_FreeSurface(d.pixels);
        } else if (isLarge(d)) {
            g_uploading = Uploading{d};
        } else {
            finishUpload(it->second, d);
            uploaded = true;
        }
    }
}

bool pending() {
    for (const auto& [file, p] : pictures())
        if (p.imageQueued || p.maskQueued) return true;
    return false;
}

void finishAll() {
    for (auto& [file, p] : pictures()) {
        if (p.imageQueued) finishNow(file, p, TextureKind::Image);
        if (p.maskQueued) finishNow(file, p, TextureKind::Mask);
    }
}

bool missedSinceAsked() {
    return std::exchange(g_missed, false);
}

SDL_Texture* silhouette(const std::string& file) {
    Picture& p = pictures()[file];
    decodeSilhouette(file, p);
    return p.silhouette;
}

bool opaque(const std::string& file) {
    auto it = pictures().find(file);
    return it != pictures().end() && it->second.opaque;
}

std::optional<Area> shownArea(const std::string& file) {
    auto it = pictures().find(file);
    if (it == pictures().end() || !it->second.image) return std::nullopt;
    return it->second.shown;
}

void collect() {
    if (!g_letGo) return;
    g_letGo = false;
    for (auto it = pictures().begin(); it != pictures().end();) {
        if (it->second.holders == 0) {
            release(it->first, it->second);
            it = pictures().erase(it);
        } else {
            ++it;
        }
    }
}

size_t decodedBytes() {
    size_t n = 0;
    for (const auto& [file, p] : pictures()) n += p.bytes;
    return n;
}

}  // namespace textures

}  // namespace engine
