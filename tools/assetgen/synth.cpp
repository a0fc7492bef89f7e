#include "synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "paint.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846, kTwoPi = 2 * kPi;
constexpr double R = kSampleRate;

// A buffer that sounds are mixed into; a loop's buffer wraps, so that a note ringing past the
// end carries on at the start and the loop has no seam.
struct Track {
    std::vector<float> s;
    bool loop = false;
    explicit Track(double seconds, bool loops = false)
        : s(size_t(std::lround(seconds * R)), 0.0f), loop(loops) {}
    double seconds() const { return s.size() / R; }
    void add(long i, double v) {
        if (loop) {
            long n = long(s.size());
            s[size_t(((i % n) + n) % n)] += float(v);
        } else if (i >= 0 && size_t(i) < s.size()) {
            s[size_t(i)] += float(v);
        }
    }
    // Mixes f(t) for t in [0, duration) from the given start time.
    void play(double start, double duration, const std::function<double(double)>& f) {
        long first = std::lround(start * R), n = std::lround(duration * R);
        for (long i = 0; i < n; ++i) add(first + i, f(i / R));
    }
};

struct Noise {
    Rng rng;
    explicit Noise(uint32_t seed) : rng(seed) {}
    double operator()() { return rng.next() * 2 - 1; }
};

struct LowPass {
    double a = 0, y = 0;
    void set(double hz) { a = 1 - std::exp(-kTwoPi * std::min(hz, R * 0.45) / R); }
    double operator()(double x) { return y += a * (x - y); }
};

// A resonant band-pass (the usual two-pole design), tunable sample by sample.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(double hz, double q) {
        double w = kTwoPi * std::clamp(hz, 20.0, R * 0.45) / R, alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

double midi(double note) {
    return 440 * std::pow(2.0, (note - 69) / 12);
}
double saw(double phase) {
    return 2 * (phase - std::floor(phase + 0.5));
}
double tri(double phase) {
    return 2 * std::abs(saw(phase)) - 1;
}
// An envelope: a quick rise, then an exponential fall at the given rate, and a short release.
double env(double t, double dur, double attack, double decay) {
    if (t < 0 || t >= dur) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1;
    double r = std::min(1.0, (dur - t) / 0.01);
    return a * std::exp(-decay * t) * r;
}

// Instruments.

// A plucked string (lute, harp, bow): a burst of noise in a delay line that smooths itself.
void pluck(Track& tr, double start, double hz, double dur, double amp, double bright,
           uint32_t seed) {
    size_t n = std::max<size_t>(2, size_t(R / hz));
    std::vector<double> line(n);
    Noise noise(seed);
    for (auto& v : line) v = noise();
    for (int pass = 0; pass < 2; ++pass)  // a softer pick: the burst smoothed a little
        for (size_t i = 0; i < n; ++i) line[i] = (line[i] + line[(i + 1) % n]) / 2;
    size_t k = 0;
    double damp = 0.5 * (1 - 0.7 * bright);  // 0.5 is the darkest, smoothest string
    tr.play(start, dur, [&](double t) {
        double v = line[k];
        double next = line[(k + 1) % n];
        line[k] = 0.996 * (v * (1 - damp) + next * damp);
        k = (k + 1) % n;
        return amp * v * std::min(1.0, t / 0.0015) * std::min(1.0, (dur - t) / 0.02);
    });
}

// A bell or chime: inharmonic partials dying away.
void bell(Track& tr, double start, double hz, double dur, double amp) {
    static const double ratio[] = {1, 2.76, 5.4, 8.93}, gain[] = {1, 0.45, 0.22, 0.1};
    tr.play(start, dur, [=](double t) {
        double v = 0;
        for (int p = 0; p < 4; ++p)
            v += gain[p] * std::sin(kTwoPi * hz * ratio[p] * t) * std::exp(-t * (2.5 + p * 2.5));
        return amp * v * std::min(1.0, t / 0.002) * std::min(1.0, (dur - t) / 0.02);
    });
}

// A brassy lead: a saw whose filter opens with the note, with a little vibrato.
void brass(Track& tr, double start, double hz, double dur, double amp) {
    LowPass lp;
    tr.play(start, dur, [=, phase = 0.0](double t) mutable {
        phase += hz * (1 + 0.004 * std::sin(kTwoPi * 5.5 * t)) / R;
        lp.set(hz * (1.5 + 5 * std::exp(-t * 6)));
        return amp * lp(saw(phase)) * env(t, dur, 0.02, 1.2);
    });
}

// A soft flute: a sine with breath and vibrato.
void flute(Track& tr, double start, double hz, double dur, double amp, uint32_t seed) {
    Noise noise(seed);
    LowPass lp;
    lp.set(3000);
    tr.play(start, dur, [=, phase = 0.0](double t) mutable {
        phase += hz * (1 + 0.006 * std::sin(kTwoPi * 5 * t) * std::min(1.0, t * 3)) / R;
        double breath = lp(noise()) * 0.15;
        return amp * (std::sin(kTwoPi * phase) + breath) * env(t, dur, 0.06, 0.6);
    });
}

// A pad: three detuned saws, dark and slow.
void pad(Track& tr, double start, double hz, double dur, double amp) {
    LowPass lp;
    lp.set(hz * 3);
    tr.play(start, dur, [=, p1 = 0.0, p2 = 0.3, p3 = 0.6](double t) mutable {
        p1 += hz * 0.997 / R, p2 += hz / R, p3 += hz * 1.003 / R;
        double v = lp((saw(p1) + saw(p2) + saw(p3)) / 3);
        double a = std::min(1.0, t / 0.4) * std::min(1.0, (dur - t) / 0.4);
        return amp * v * std::max(0.0, a);
    });
}

void bass(Track& tr, double start, double hz, double dur, double amp) {
    tr.play(start, dur, [=, phase = 0.0](double t) mutable {
        phase += hz / R;
        return amp * (0.7 * std::sin(kTwoPi * phase) + 0.3 * tri(phase)) * env(t, dur, 0.005, 2);
    });
}

void kick(Track& tr, double start, double amp) {
    tr.play(start, 0.3, [=, phase = 0.0](double t) mutable {
        phase += (45 + 90 * std::exp(-t * 30)) / R;
        return amp * std::sin(kTwoPi * phase) * std::exp(-t * 12);
    });
}

void snare(Track& tr, double start, double amp, uint32_t seed) {
    Noise noise(seed);
    BandPass bp;
    bp.set(2200, 0.8);
    tr.play(start, 0.2, [=](double t) mutable {
        return amp * (0.8 * bp(noise()) * 2 + 0.3 * std::sin(kTwoPi * 190 * t)) *
               std::exp(-t * 22) * std::min(1.0, t / 0.001);
    });
}

void hat(Track& tr, double start, double amp, uint32_t seed) {
    Noise noise(seed);
    double prev = 0;
    tr.play(start, 0.06, [=](double t) mutable {
        double x = noise(), v = x - prev;  // a crude high pass: hiss
        prev = x;
        return amp * 0.5 * v * std::exp(-t * 60) * std::min(1.0, t / 0.001);
    });
}

// Filtered noise shaped by an envelope and a moving band: wind, whooshes, fire, crumbles.
void whoosh(Track& tr, double start, double dur, double amp, double f0, double f1, double q,
            uint32_t seed, const std::function<double(double)>& shape) {
    Noise noise(seed);
    BandPass bp;
    tr.play(start, dur, [=](double t) mutable {
        double u = t / dur;
        bp.set(f0 * std::pow(f1 / f0, u), q);
        return amp * bp(noise()) * shape(u);
    });
}

// Grains: many short clicks and knocks, for breaking and crumbling.
void grains(Track& tr, double start, double dur, int count, double hz0, double hz1, double amp,
            uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double at = start + dur * std::pow(rng.next(), 1.6), hz = rng.range(hz0, hz1);
        double a = amp * rng.range(0.4, 1) * (1 - (at - start) / dur * 0.7);
        double decay = rng.range(40, 90);
        Noise noise(seed + uint32_t(i) * 7);
        tr.play(at, 0.08, [=](double t) mutable {
            return a * (0.6 * std::sin(kTwoPi * hz * t) + 0.4 * noise()) * std::exp(-t * decay);
        });
    }
}

// A metal strike: a few strong inharmonic partials ringing.
void clang(Track& tr, double start, double hz, double dur, double amp) {
    static const double ratio[] = {1, 1.52, 2.41, 3.37, 4.19}, gain[] = {1, 0.7, 0.5, 0.35, 0.2};
    tr.play(start, dur, [=](double t) {
        double v = 0;
        for (int p = 0; p < 5; ++p)
            v += gain[p] * std::sin(kTwoPi * hz * ratio[p] * t) * std::exp(-t * (6 + p * 5));
        return amp * v * std::min(1.0, t / 0.001) * std::min(1.0, (dur - t) / 0.02);
    });
}

// Wind that blows without swelling, made round its loop: the same noise is filtered twice round
// and the second pass kept, so the filters enter the loop in the state they leave it in.
void steadyWind(Track& tr, uint32_t seed, double amp) {
    const size_t n = tr.s.size();
    BandPass low, high;
    low.set(450, 0.9), high.set(1300, 1.4);
    for (int pass = 0; pass < 2; ++pass) {
        Noise noise(seed);
        for (size_t i = 0; i < n; ++i) {
            double u = double(i) / n;
            double flutter = 1 + 0.08 * std::sin(kTwoPi * 3 * u) + 0.05 * std::sin(kTwoPi * 7 * u);
            double x = noise();
            double v = (low(x) * 2.2 + high(x) * 1.2) * flutter;
            if (pass == 1) tr.s[i] += float(amp * v);
        }
    }
}

void normalise(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v = float(v * peak / m);
}

// Effects.

std::vector<float> effect(const std::string& n) {
    uint32_t seed = hashName(n);
    auto hump = [](double attack) {
        return [attack](double u) {
            return u < attack ? u / attack : std::pow(1 - (u - attack) / (1 - attack), 1.5);
        };
    };
    if (n == "air_push") {  // the wind held under the finger: a steady blow, looped
        Track tr(1.5, true);
        steadyWind(tr, seed, 0.6);
        normalise(tr.s, 0.7);
        return tr.s;
    }
    if (n == "big_woosh") {  // a stronger, longer gust on a swipe, rising
        Track tr(0.75);
        whoosh(tr, 0, 0.75, 3, 300, 2600, 1.5, seed, hump(0.4));
        whoosh(tr, 0.05, 0.6, 1.5, 150, 700, 0.8, seed + 1, hump(0.5));
        normalise(tr.s, 0.9);
        return tr.s;
    }
    if (n == "Obstacle_breaking") {  // wood cracking and splintering
        Track tr(0.6);
        for (int i = 0; i < 3; ++i) {
            double at = i * 0.045;
            tr.play(at, 0.12, [=, noise = Noise(seed + i)](double t) mutable {
                return (noise() * 0.7 + 0.5 * std::sin(kTwoPi * (420 - i * 60) * t)) *
                       std::exp(-t * 45);
            });
        }
        grains(tr, 0.06, 0.5, 40, 500, 1800, 0.45, seed);
        whoosh(tr, 0, 0.3, 1.2, 900, 500, 2, seed + 9, hump(0.05));
        normalise(tr.s, 0.9);
        return tr.s;
    }
    if (n == "Barrier_breaking") {  // stone breaking: a heavy crunch and rubble falling
        Track tr(0.75);
        tr.play(0, 0.35, [=, noise = Noise(seed), lp = LowPass()](double t) mutable {
            lp.set(900);
            return (lp(noise()) * 3 + 0.6 * std::sin(kTwoPi * (70 + 50 * std::exp(-t * 20)) * t)) *
                   std::exp(-t * 9);
        });
        grains(tr, 0.03, 0.7, 70, 200, 900, 0.35, seed + 3);
        normalise(tr.s, 0.95);
        return tr.s;
    }
    if (n == "Bump") {  // the armoured squire knocking into something: a dull iron clank
        Track tr(0.4);
        clang(tr, 0, 220, 0.4, 0.6);
        tr.play(0, 0.1, [](double t) { return std::sin(kTwoPi * 90 * t) * std::exp(-t * 30); });
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "Bump_cage") {  // the cage's iron bars rattling
        Track tr(0.6);
        Rng rng(seed);
        for (int i = 0; i < 4; ++i)
            clang(tr, i * 0.07 + rng.range(0, 0.02), rng.range(520, 760), 0.45, 1 - i * 0.2);
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "Cannon_shot") {  // a boom
        Track tr(0.8);
        tr.play(0, 0.8, [=, noise = Noise(seed), lp = LowPass()](double t) mutable {
            lp.set(200 + 1800 * std::exp(-t * 12));
            return (lp(noise()) * 2.5 + std::sin(kTwoPi * (40 + 80 * std::exp(-t * 10)) * t)) *
                   std::exp(-t * 5) * std::min(1.0, t / 0.003);
        });
        normalise(tr.s, 0.95);
        return tr.s;
    }
    if (n == "Cannon_hit") {  // a ball striking stone
        Track tr(0.5);
        tr.play(0, 0.25, [](double t) {
            return std::sin(kTwoPi * (60 + 60 * std::exp(-t * 25)) * t) * std::exp(-t * 14);
        });
        grains(tr, 0.01, 0.45, 30, 250, 900, 0.4, seed);
        normalise(tr.s, 0.9);
        return tr.s;
    }
    if (n == "Fire_disperser") {  // a flamethrower's roar and crackle
        Track tr(0.8);
        whoosh(tr, 0, 0.8, 3, 400, 900, 0.7, seed, hump(0.15));
        Rng rng(seed);
        for (int i = 0; i < 25; ++i) {
            double at = rng.range(0, 0.7);
            tr.play(at, 0.01,
                    [=](double t) { return 0.5 * std::exp(-t * 400) * (t < 0.0005 ? 1 : -0.5); });
        }
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "bowFire") {  // a crossbow's twang and the bolt's hiss
        Track tr(0.45);
        pluck(tr, 0, 150, 0.45, 0.9, 0.9, seed);
        whoosh(tr, 0.02, 0.3, 1.2, 3000, 1500, 2, seed + 1, hump(0.2));
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "bowHit") {  // a bolt thudding home
        Track tr(0.25);
        tr.play(0, 0.25, [=, noise = Noise(seed)](double t) mutable {
            return (0.8 * std::sin(kTwoPi * 320 * t) + 0.4 * noise()) * std::exp(-t * 35);
        });
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "Magnet") {  // an electric hum pulling in
        Track tr(0.7);
        tr.play(0, 0.7, [](double t) {
            double wob = 1 + 0.3 * std::sin(kTwoPi * 9 * t);
            return (std::sin(kTwoPi * 110 * t) * 0.6 + saw(120 * t) * 0.25) * wob *
                   std::min(1.0, t / 0.1) * std::min(1.0, (0.7 - t) / 0.15);
        });
        normalise(tr.s, 0.75);
        return tr.s;
    }
    if (n == "Rune_pickup") {  // a potion's gulp and a rune's sparkle: a rising arpeggio of bells
        Track tr(0.75);
        tr.play(0, 0.12, [](double t) {
            return std::sin(kTwoPi * (300 + 900 * t) * t) * std::exp(-t * 20);
        });
        double notes[] = {76, 79, 83, 88};
        for (int i = 0; i < 4; ++i) bell(tr, 0.06 + i * 0.07, midi(notes[i]), 0.5, 0.6);
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "rune_use") {  // magic released: a rising swoosh under a shimmering chord
        Track tr(0.8);
        whoosh(tr, 0, 0.8, 2, 400, 4000, 3, seed, hump(0.6));
        for (double note : {72.0, 76.0, 79.0, 84.0}) bell(tr, 0.1, midi(note), 0.7, 0.35);
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "Weapon_use") {  // a blade's swish and ring
        Track tr(0.5);
        whoosh(tr, 0, 0.25, 2.5, 800, 3000, 2, seed, hump(0.5));
        clang(tr, 0.18, 880, 0.32, 0.5);
        normalise(tr.s, 0.85);
        return tr.s;
    }
    if (n == "Checkpoint") {  // the level-complete fanfare
        Track tr(1.7);
        double notes[] = {60, 64, 67}, at = 0;
        for (double note : notes) {
            brass(tr, at, midi(note), 0.16, 0.5);
            at += 0.14;
        }
        for (double note : {60.0, 64.0, 67.0, 72.0}) brass(tr, at, midi(note), 1.2, 0.35);
        kick(tr, at, 0.5);
        bell(tr, at, midi(84), 1.0, 0.25);
        normalise(tr.s, 0.9);
        return tr.s;
    }
    if (n == "chomp_combined") {  // the dragon's roar and its jaws snapping shut
        Track tr(1.5);
        tr.play(0, 1.05, [=, noise = Noise(seed), bp = BandPass(), phase = 0.0](double t) mutable {
            double f = 75 + 25 * std::sin(kPi * t / 1.05) + 6 * std::sin(kTwoPi * 23 * t);
            phase += f / R;
            bp.set(500 + 300 * std::sin(kPi * t), 1.5);
            double growl = saw(phase) * (0.7 + 0.3 * std::sin(kTwoPi * 31 * t));
            double shape = std::min(1.0, t / 0.12) * std::min(1.0, (1.05 - t) / 0.3);
            return (bp(growl + 0.35 * noise()) * 3 + 0.3 * growl) * shape;
        });
        for (double at : {1.1, 1.22}) {
            tr.play(at, 0.2, [=, noise = Noise(seed + 5)](double t) mutable {
                return (0.9 * noise() + std::sin(kTwoPi * 180 * t)) * std::exp(-t * 40);
            });
        }
        normalise(tr.s, 0.95);
        return tr.s;
    }
    // Anything not in the catalogue: a soft click.
    Track tr(0.15);
    tr.play(0, 0.15, [](double t) { return std::sin(kTwoPi * 1200 * t) * std::exp(-t * 60); });
    normalise(tr.s, 0.6);
    return tr.s;
}

// Tunes: a mode, a form of sections (say "AABA"), each a phrase of bars with one chord a bar,
// a melody that lands on the chord's notes on the beat and walks through the mode between, an
// accompaniment and, for play, drums. A section heard again repeats its phrase with its last bar
// answered anew; the closing bar comes home to the root, so that the loop returns to its start.

enum class Lead { Lute, Bell, Brass, Flute, Harp };

struct Section {
    char name;
    std::vector<int> chords;  // the chord's step (0-based) for each bar
};

struct Tune {
    double bpm;
    int beatsPerBar;
    int root;               // midi note of the key
    std::vector<int> mode;  // semitones of the mode's seven steps
    std::vector<Section> sections;
    std::string form;  // the order the sections are played in
    Lead lead;
    bool drums, padChords;
    double leadAmp;
};

int stepNote(const Tune& t, int step) {
    int octave = int(std::floor(step / 7.0));
    int s = step - octave * 7;
    return t.root + octave * 12 + t.mode[size_t(s)];
}

void playLead(Track& tr, const Tune& t, double at, int note, double dur, uint32_t seed) {
    double hz = midi(note);
    switch (t.lead) {
        case Lead::Lute:
            pluck(tr, at, hz, dur + 0.3, t.leadAmp, 0.55, seed);
            break;
        case Lead::Harp:
            pluck(tr, at, hz, dur + 0.6, t.leadAmp, 0.35, seed);
            break;
        case Lead::Bell:
            bell(tr, at, hz, dur + 0.8, t.leadAmp);
            break;
        case Lead::Brass:
            brass(tr, at, hz, dur * 0.95, t.leadAmp);
            break;
        case Lead::Flute:
            flute(tr, at, hz, dur * 0.95, t.leadAmp, seed);
            break;
    }
}

// One note of a phrase: its position in mode steps, its start and length in beats.
struct Note {
    int step;
    double beat, beats;
};

// A bar of melody over a chord, walking on from the step before; home ends it on the root.
std::vector<Note> melodyBar(const Tune& t, int chord, int& step, Rng& rng, bool home) {
    std::vector<Note> bar;
    for (int b = 0; b < t.beatsPerBar; ++b) {
        bool last = home && b == t.beatsPerBar - 1;
        int target = last ? 7 : 7 + chord + int(rng.next() * 3) * 2;
        while (target - step > 4) target -= 7;
        while (step - target > 4) target += 7;
        step = std::clamp(target, 3, 14);
        if (!last && rng.next() < 0.45) {
            bar.push_back({step, double(b), 0.5});
            bar.push_back({step + (rng.next() < 0.5 ? 1 : -1), b + 0.5, 0.5});
        } else if (!last && b + 1 < t.beatsPerBar && rng.next() < 0.2) {
            bar.push_back({step, double(b), 2});  // a held note: room to breathe
            ++b;
        } else {
            bar.push_back({step, double(b), 1});
        }
    }
    return bar;
}

int tuneBars(const Tune& t) {
    int bars = 0;
    for (char c : t.form)
        for (const auto& s : t.sections)
            if (s.name == c) bars += int(s.chords.size());
    return bars;
}

Track tune(const Tune& t, uint32_t seed) {
    double beat = 60 / t.bpm;
    const int total = tuneBars(t);
    Track tr(total * t.beatsPerBar * beat, true);
    // Each section's phrase, made once; a return of it keeps all but its last bar.
    std::map<char, std::vector<std::vector<Note>>> phrases;
    std::map<char, int> heard;
    int step = 7 + t.sections[0].chords[0];  // melody position in mode steps, an octave up
    int bar = 0;
    for (size_t f = 0; f < t.form.size(); ++f) {
        const Section* sec = &t.sections[0];
        for (const auto& s : t.sections)
            if (s.name == t.form[f]) sec = &s;
        int times = heard[sec->name]++;
        auto& phrase = phrases[sec->name];
        Rng rng(seed + uint32_t(sec->name) * 131 + uint32_t(times) * 17);
        const int bars = int(sec->chords.size());
        for (int k = 0; k < bars; ++k, ++bar) {
            int chord = sec->chords[size_t(k)];
            bool closing = bar == total - 1;
            if (times == 0 || k == bars - 1 || closing) {
                auto notes = melodyBar(t, chord, step, rng, closing);
                if (times == 0)
                    phrase.push_back(notes);
                else
                    phrase[size_t(k)] = notes;
            } else {
                step = phrase[size_t(k)].back().step;
            }
            double barAt = bar * t.beatsPerBar * beat;
            // Accompaniment: the chord held or strummed, and the bass on the beats; the second
            // section of a form is sparer, so the phrases can be told apart.
            bool sparse = sec->name != t.form[0];
            for (int n : {0, 2, 4}) {
                int note = stepNote(t, chord + n) - 12;
                if (t.padChords)
                    pad(tr, barAt, midi(note), t.beatsPerBar * beat, 0.12);
                else
                    pluck(tr, barAt + n * 0.03, midi(note), t.beatsPerBar * beat, 0.18, 0.3,
                          seed + bar * 3 + n);
            }
            for (int b = 0; b < t.beatsPerBar; b += (t.drums && !sparse ? 1 : 2))
                bass(tr, barAt + b * beat, midi(stepNote(t, chord) - 24), beat * 0.9, 0.35);
            if (t.drums)
                for (int b = 0; b < t.beatsPerBar; ++b) {
                    if (b % 2 == 0)
                        kick(tr, barAt + b * beat, sparse && b > 0 ? 0.35 : 0.55);
                    else
                        snare(tr, barAt + b * beat, 0.3, seed + bar * 11 + b);
                    hat(tr, barAt + b * beat, 0.25, seed + bar * 13 + b);
                    if (!sparse) hat(tr, barAt + (b + 0.5) * beat, 0.15, seed + bar * 17 + b);
                }
            for (const Note& n : phrase[size_t(k)])
                playLead(tr, t, barAt + n.beat * beat, stepNote(t, n.step), n.beats * beat,
                         seed + uint32_t(bar) * 31 + uint32_t(n.beat * 2));
        }
    }
    return tr;
}

const std::vector<int> kMajor{0, 2, 4, 5, 7, 9, 11}, kMinor{0, 2, 3, 5, 7, 8, 10},
    kDorian{0, 2, 3, 5, 7, 9, 10}, kPhrygian{0, 1, 3, 5, 7, 8, 10}, kLydian{0, 2, 4, 6, 7, 9, 11};

// Sounds of a stage laid under its tune.
void stageSounds(Track& tr, int stage, uint32_t seed) {
    Rng rng(seed);
    double len = tr.seconds();
    switch (stage) {
        case 1:  // dripping water in the dungeon
            for (int i = 0; i < 6; ++i) {
                double at = rng.range(0, len), hz = rng.range(900, 1500);
                tr.play(at, 0.15, [=](double t) {
                    return 0.25 * std::sin(kTwoPi * hz * (1 + 2 * t) * t) * std::exp(-t * 30);
                });
            }
            break;
        case 2:  // the hearth's crackle in the royal hall
            for (int i = 0; i < 40; ++i) {
                double at = rng.range(0, len), a = rng.range(0.05, 0.2);
                tr.play(at, 0.004, [=](double t) { return a * (t < 0.0007 ? 1 : -0.6); });
            }
            break;
        case 3:  // a clock ticking in the library
            for (double at = 0; at < len - 0.01; at += len / std::round(len * 1.5))
                tr.play(at, 0.03, [](double t) {
                    return 0.2 * std::sin(kTwoPi * 2500 * t) * std::exp(-t * 200);
                });
            break;
        case 4:  // birds in the greenhouse
            for (int i = 0; i < 5; ++i) {
                double at = rng.range(0, len), hz = rng.range(2500, 3800);
                for (int c = 0; c < 3; ++c)
                    tr.play(at + c * 0.09, 0.07, [=](double t) {
                        return 0.12 * std::sin(kTwoPi * hz * (1 + 4 * t) * t) *
                               std::sin(kPi * t / 0.07);
                    });
            }
            break;
        default:  // wind round the observatory's dome
            break;
    }
}

std::vector<float> music(const std::string& n, const std::string& kind) {
    uint32_t seed = hashName(n);
    Track tr(1, true);
    if (n.starts_with("mus_quillmoor_menu")) {  // the title: a lute over a drone, in dorian
        tr = tune({108,
                   4,
                   62,
                   kDorian,
                   {{'A', {0, 6, 5, 6}}, {'B', {3, 4, 6, 4}}},
                   "AABA",
                   Lead::Lute,
                   false,
                   true,
                   0.45},
                  seed);
    } else if (n.starts_with("intro_cs")) {  // the story: slow bells in a minor key
        tr = tune({90,
                   4,
                   57,
                   kMinor,
                   {{'A', {0, 5, 4}}, {'B', {2, 6, 3, 4}}},
                   "AABA",
                   Lead::Bell,
                   false,
                   true,
                   0.3},
                  seed);
    } else if (n.starts_with("Gameplay")) {  // the climb: brass and drums
        tr = tune({140,
                   4,
                   64,
                   kMinor,
                   {{'A', {0, 5, 2, 6}}, {'B', {3, 0, 3, 4}}},
                   "AABAB",
                   Lead::Brass,
                   true,
                   false,
                   0.35},
                  seed);
    } else if (kind == "ambience") {
        int stage = std::clamp(n.back() - '0', 1, 5);
        // Each stage's tune: a phrase, its answer, and the phrase again.
        static const Tune tunes[] = {
            {80,
             4,
             48,
             kPhrygian,
             {{'A', {0, 1}}, {'B', {5, 1}}},
             "AABA",
             Lead::Bell,
             false,
             true,
             0.18},
            {96,
             3,
             55,
             kMajor,
             {{'A', {0, 3, 4}}, {'B', {5, 3, 4}}},
             "AABA",
             Lead::Harp,
             false,
             true,
             0.22},
            {88,
             4,
             53,
             kLydian,
             {{'A', {0, 1}}, {'B', {4, 1}}},
             "AABA",
             Lead::Bell,
             false,
             true,
             0.16},
            {100,
             4,
             57,
             kMajor,
             {{'A', {0, 3, 4}}, {'B', {5, 3, 4}}},
             "AABA",
             Lead::Flute,
             false,
             true,
             0.2},
            {72,
             4,
             59,
             kMinor,
             {{'A', {0, 5}}, {'B', {3, 4}}},
             "AABA",
             Lead::Bell,
             false,
             true,
             0.16},
        };
        tr = tune(tunes[stage - 1], seed);
        stageSounds(tr, stage, seed);
        if (stage == 5 || stage == 1) {  // a low wind, made on a loop of its own length
            Track wind(tr.seconds(), true);
            BandPass bp;
            // The same noise twice round the loop, keeping the second: the filter then enters
            // the loop in the state it leaves it in, so the seam does not click.
            for (int pass = 0; pass < 2; ++pass) {
                Noise noise(seed);
                for (size_t i = 0; i < wind.s.size(); ++i) {
                    double u = double(i) / wind.s.size();
                    bp.set(stage == 5 ? 500 + 250 * std::sin(kTwoPi * u * 2) : 200, 2);
                    double v = bp(noise()) * (0.6 + 0.4 * std::sin(kTwoPi * u));
                    if (pass == 1) wind.s[i] = float(v * (stage == 5 ? 1.2 : 0.6));
                }
            }
            for (size_t i = 0; i < tr.s.size(); ++i) tr.s[i] += wind.s[i];
        }
    } else {
        tr = tune({110,
                   4,
                   60,
                   kMajor,
                   {{'A', {0, 3, 4, 0}}, {'B', {5, 3, 4, 4}}},
                   "AABA",
                   Lead::Lute,
                   false,
                   true,
                   0.4},
                  seed);
    }
    normalise(tr.s, kind == "ambience" ? 0.6 : 0.85);
    return tr.s;
}

}  // namespace

void joinWhereSteady(std::vector<float>& s) {
    const size_t n = s.size(), w = size_t(R / 10), stride = size_t(R / 200);
    if (n < 4 * w) return;
    // Energy of the 100 ms either side of each candidate join, round the loop.
    std::vector<double> sum(2 * n + 1, 0.0);
    for (size_t i = 0; i < 2 * n; ++i) sum[i + 1] = sum[i] + double(s[i % n]) * s[i % n];
    auto energy = [&](size_t from) { return sum[from + w] - sum[from] + 1e-12; };
    size_t best = 0;
    double bestGap = 1e9;
    for (size_t at = w; at <= n; at += stride) {  // join at sample at (mod n)
        double gap = std::abs(10 * std::log10(energy(at - w) / energy(at)));
        if (gap < bestGap - 0.05) bestGap = gap, best = at % n;
    }
    std::rotate(s.begin(), s.begin() + long(best), s.end());
}

std::vector<float> synthesise(const std::string& name, const std::string& kind) {
    if (kind == "music" || kind == "ambience") return music(name, kind);
    return effect(name);
}

}  // namespace assetgen
