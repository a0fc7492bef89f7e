#include "game/bot_steering.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "common/utils.h"
#include "game/behavior/obstacles.h"
#include "game/behavior/player.h"
#include "game/break_value.h"
#include "game/engine_physics.h"
#include "game/game_object.h"
#include "game/world.h"

namespace game {

namespace {

constexpr double kPointsPerMetre = engine::physics::kPointsPerMetre;
// No break value ever reaches this material.
constexpr double kNever = 99;
// The look: how far above him (more when he is fast: a second of his flight), how far below,
// and the grid it is laid on.
constexpr double kReach = 1000, kMostReach = 2000, kBehind = 64, kCell = 16;
// How far up a boost may carry him, which the look checks straight above him.
constexpr double kBoostReach = 2400;
// Clearance kept from a body beyond his own radius, and the gentle cost of passing closer.
constexpr double kTouch = 3, kNear = 26;
// Costs of the way, in points of travel.
constexpr double kBlocked = 6000, kWood = 500, kNearCost = 40;
constexpr double kSideways = 1.35, kBackwards = 3, kShortfall = 6;
// What the hazards cost on entering them and for each cell of the way inside them (a gust or
// waterfall that throws him off his way is worse than any detour), and what pickups are worth.
struct HazardCost {
    double entry, inside, margin;
};
constexpr HazardCost kWeb{400, 40, 8}, kFireOn{700, 120, 24}, kFireSoon{450, 60, 24},
    kFireIdle{60, 0, 16}, kAxe{700, 60, 40}, kShot{600, 40, 24}, kLine{250, 12, 20},
    kThrow{2500, 40, 16}, kUpwind{0, -12, 0}, kMagnet{300, 20, 8};
constexpr double kCage = 500, kPotion = 300, kRuneWorth = 150;
// A potion is worth this much more for each point of mana he lacks.
constexpr double kPotionPerMana = 8;
// How long ahead a shot's flight and a cannon's or crossbow's line are kept clear of.
constexpr double kShotAhead = 0.6, kLineLength = 900;
// Columns either side of him and the pickups within which the ways that only climb to them are
// taken, for a bound on their costs.
constexpr int kAside = 6;
// Where the finger aims: this far along the chosen way.
constexpr double kAimAhead = 110;
// The speed he is steered to; the least upward part of a push where the way climbs within
// about 25 degrees of the upright (against the tower's pull).
constexpr double kCruise = 800, kUpright = 0.9, kLift = 150;

// The behaviours the look tells apart, one bit each.
enum Kinds : unsigned {
    kIsCannon = 1u << 0,
    kIsXbow = 1u << 1,
    kIsBreaker = 1u << 2,
    kIsWeb = 1u << 3,
    kIsFire = 1u << 4,
    kIsAxeHead = 1u << 5,
    kIsCannonBall = 1u << 6,
    kIsXbowArrow = 1u << 7,
    kIsDirectional = 1u << 8,
    kIsWaterfall = 1u << 9,
    kIsMagnetField = 1u << 10,
    kIsBonus = 1u << 11,
    kIsRefill = 1u << 12,
    kIsRunePickup = 1u << 13,
};

// Which of them an object has, read once for all its questions.
unsigned kindsOf(const GameObject& obj) {
    static constexpr std::array kNames{
        std::pair<std::string_view, unsigned>{"cannon", kIsCannon},
        std::pair<std::string_view, unsigned>{"xbow", kIsXbow},
        std::pair<std::string_view, unsigned>{"conditional_breaker", kIsBreaker},
        std::pair<std::string_view, unsigned>{"web", kIsWeb},
        std::pair<std::string_view, unsigned>{"fire", kIsFire},
        std::pair<std::string_view, unsigned>{"axe_head", kIsAxeHead},
        std::pair<std::string_view, unsigned>{"cannon_ball", kIsCannonBall},
        std::pair<std::string_view, unsigned>{"xbow_arrow", kIsXbowArrow},
        std::pair<std::string_view, unsigned>{"directional", kIsDirectional},
        std::pair<std::string_view, unsigned>{"waterfall", kIsWaterfall},
        std::pair<std::string_view, unsigned>{"magnet_field", kIsMagnetField},
        std::pair<std::string_view, unsigned>{"bonusObject", kIsBonus},
        std::pair<std::string_view, unsigned>{"magicRefill", kIsRefill},
        std::pair<std::string_view, unsigned>{"runePickup", kIsRunePickup},
    };
    unsigned out = 0;
    for (const auto& b : obj.bhvrs)
        for (const auto& [name, bit] : kNames)
            if (b.key == name) out |= bit;
    return out;
}

bool collides(const b2Filter& a, const b2Filter& b) {
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0) return a.groupIndex > 0;
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

}  // namespace

void Steering::Shape::add(double x, double y) {
    if (n < kMaxVertices) vx[n] = x, vy[n] = y, ++n;
}

void Steering::Shape::close() {
    minX = maxX = vx[0], minY = maxY = vy[0];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, vx[i]), maxX = std::max(maxX, vx[i]);
        minY = std::min(minY, vy[i]), maxY = std::max(maxY, vy[i]);
    }
    minX -= r, minY -= r, maxX += r, maxY += r;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        ex[i] = vx[j] - vx[i], ey[i] = vy[j] - vy[i];
        len2[i] = ex[i] * ex[i] + ey[i] * ey[i];
    }
}

double Steering::Shape::distance(double x, double y) const {
    if (n >= 3) {
        // Inside the outline: on the inner side of every edge.
        bool inside = true;
        for (int i = 0; i < n && inside; ++i)
            if (ex[i] * (y - vy[i]) - ey[i] * (x - vx[i]) < 0) inside = false;
        if (inside) return 0;
    }
    double best = 1e18;
    for (int i = 0; i < n; ++i) {
        const double wx = x - vx[i], wy = y - vy[i];
        // Where along the edge the nearest point lies: its ends need no division.
        const double along = wx * ex[i] + wy * ey[i];
        double t = 0;
        if (len2[i] > 0 && along > 0) t = along >= len2[i] ? 1 : along / len2[i];
        const double dx = wx - t * ex[i], dy = wy - t * ey[i];
        best = std::min(best, dx * dx + dy * dy);
    }
    return std::max(std::sqrt(best) - r, 0.0);
}

void Steering::Shape::across(double y0, double y1, double& x0, double& x1) const {
    x0 = 1e30, x1 = -1e30;
    auto take = [&](double x) { x0 = std::min(x0, x), x1 = std::max(x1, x); };
    for (int i = 0; i < n; ++i) {
        const int j = n > 2 ? (i + 1) % n : std::min(i + 1, n - 1);
        double ax = vx[i], ay = vy[i], bx = vx[j], by = vy[j];
        if (ay > by) std::swap(ax, bx), std::swap(ay, by);
        if (by < y0 || ay > y1) continue;
        if (by - ay < 1e-9) {
            take(ax), take(bx);
            continue;
        }
        // The part of the edge between the two heights.
        const double t0 = std::max((y0 - ay) / (by - ay), 0.0),
                     t1 = std::min((y1 - ay) / (by - ay), 1.0);
        take(ax + (bx - ax) * t0), take(ax + (bx - ax) * t1);
    }
}

void Steering::keep(Shape& s, double top, double bottom) {
    s.close();
    if (s.maxY < top || s.minY > bottom) return;
    shapes_.push_back(s);
}

void Steering::gather(World& w, GameObject& squire, double reach) {
    shapes_.clear();
    auto* me = bodyOf(squire);
    if (!me) return;
    b2Filter mine;
    if (auto* f = me->box2d()->GetFixtureList()) {
        mine = f->GetFilterData();
        b2AABB box = f->GetAABB(0);
        radius_ = (box.upperBound.x - box.lowerBound.x) * kPointsPerMetre / 2;
    }
    const double top = squire.y() - std::max(reach, kBoostReach) - 200,
                 bottom = squire.y() + kBehind + 200;
    const auto& sq = player::squire(squire);
    const auto& objects = w.objects;
    for (size_t k = 0; k < objects.size(); ++k) {
        // The objects lie apart in memory, and in a window the frame's drawing has pushed them
        // out of the cache since the last look: those a few places ahead are asked for while
        // this one is read, and what theirs lead to once they have come.
        if (k + 8 < objects.size())
            if (const GameObject* ahead = objects[k + 8].get())
                for (size_t line = 0; line < sizeof(GameObject); line += 64)
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + line);
        if (k + 4 < objects.size())
            if (const GameObject* ahead = objects[k + 4].get()) {
                __builtin_prefetch(ahead->group.get());
                __builtin_prefetch(ahead->bhvrs.data());
                __builtin_prefetch(ahead->body.get());
            }
        const auto& obj = objects[k];
        if (!obj || obj->dead() || obj->destroyed || obj.get() == &squire) continue;
        if (obj == w.dragon) continue;
        const unsigned kinds = kindsOf(*obj);

        // Cannons and crossbows: the line they shoot along, whether or not they have a body.
        double lineX = 0, lineY = 0;
        if (kinds & kIsCannon) {
            auto& cs = obj->state<obstacles::CannonState>();
            lineX = cs.cannon_ball_xvel, lineY = cs.cannon_ball_yvel;
        } else if (kinds & kIsXbow) {
            auto& xs = obj->state<obstacles::XbowState>();
            lineX = xs.xbow_arrow_xvel, lineY = xs.xbow_arrow_yvel;
        }
        if (double len = std::hypot(lineX, lineY); len > 0) {
            Shape line;
            line.kind = Shape::Hazard;
            line.entry = kLine.entry, line.inside = kLine.inside, line.margin = kLine.margin;
            line.add(obj->x(), obj->y());
            line.add(obj->x() + lineX / len * kLineLength, obj->y() + lineY / len * kLineLength);
            keep(line, top, bottom);
        }

        auto* body = bodyOf(*obj);
        if (!body || !body->isBodyActive()) continue;
        b2Body* b = body->box2d();
        if (!b || !b->IsEnabled()) continue;

        // What the object is to him.
        Shape::Kind kind = Shape::Solid;
        HazardCost cost{0, 0, 0};
        double worth = 0, material = kNever;
        double sweepX = 0, sweepY = 0;              // a shot's way over the next moments
        bool materialRead = !(kinds & kIsBreaker);  // read from its data when first needed
        if (kinds & kIsWeb) {
            kind = Shape::Hazard, cost = kWeb;
        } else if (kinds & kIsFire) {
            auto& fs = obj->state<obstacles::FireState>();
            kind = Shape::Hazard, cost = kFireIdle;
            if (fs.fire_enabled) {
                cost = kFireOn;
            } else if (auto disp = fs.fire_firedisp.lock()) {
                auto& ds = disp->state<obstacles::FireState>();
                if (!ds.firing && ds.fire_charge_time - ds.firedisp_cume < 1200) cost = kFireSoon;
            }
        } else if (kinds & kIsAxeHead) {
            kind = Shape::Hazard, cost = kAxe;
        } else if (kinds & (kIsCannonBall | kIsXbowArrow)) {
            kind = Shape::Hazard, cost = kShot;
            auto v = body->linearVelocity();
            sweepX = v.x * kShotAhead, sweepY = v.y * kShotAhead;
        } else if (kinds & (kIsDirectional | kIsWaterfall)) {
            auto& ds = obj->state<obstacles::DirectionalState>();
            double len = std::hypot(ds.dir_x, ds.dir_y);
            kind = Shape::Hazard;
            cost = len > 0 && ds.dir_y / len < -0.7 ? kUpwind : kThrow;
        } else if (kinds & kIsMagnetField) {
            kind = Shape::Hazard, cost = kMagnet;
        } else if (kinds & kIsBonus) {
            if (obj->state<obstacles::CageState>().collected) continue;
            kind = Shape::Pickup, worth = kCage;
        } else if (kinds & kIsRefill) {
            if (obj->state<obstacles::PotionState>().collected) continue;
            kind = Shape::Pickup;
            worth = kPotion + kPotionPerMana * std::max(sq.wind_mana_start - sq.wind_mana, 0.0);
        } else if (kinds & kIsRunePickup) {
            // A squire who holds a rune takes no other.
            if (sq.held_rune) continue;
            kind = Shape::Pickup, worth = kRuneWorth;
        }

        const b2Transform& t = b->GetTransform();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Shape s;
            s.kind = kind, s.material = material, s.worth = worth;
            s.entry = cost.entry, s.inside = cost.inside, s.margin = cost.margin;
            if (kind == Shape::Pickup) s.margin = 4;
            if (kind == Shape::Solid) {
                // Only a body that he bounces off stops him.
                if (f->IsSensor() || !collides(f->GetFilterData(), mine)) continue;
            }
            const b2Shape* shape = f->GetShape();
            if (shape->GetType() == b2Shape::e_circle) {
                auto* c = static_cast<const b2CircleShape*>(shape);
                b2Vec2 p = b2Mul(t, c->m_p);
                s.r = c->m_radius * kPointsPerMetre;
                s.add(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
            } else if (shape->GetType() == b2Shape::e_polygon) {
                auto* poly = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < poly->m_count; ++i) {
                    b2Vec2 p = b2Mul(t, poly->m_vertices[i]);
                    s.add(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
                }
            } else {
                continue;
            }
            if (sweepX != 0 || sweepY != 0) {
                // A shot: its way ahead as a rounded segment.
                s.close();
                double x0 = (s.minX + s.maxX) / 2, y0 = (s.minY + s.maxY) / 2;
                s.r = std::max(s.maxX - s.minX, s.maxY - s.minY) / 2;
                s.n = 0;
                s.add(x0, y0);
                s.add(x0 + sweepX, y0 + sweepY);
            }
            // Beyond the look's reach it is dropped, whatever it is made of.
            s.close();
            if (s.maxY < top || s.minY > bottom) continue;
            if (!materialRead) {
                material = utils::num(obj->data, "con_break_mat", 0);
                materialRead = true;
            }
            s.material = material;
            keep(s, top, bottom);
            if (kind != Shape::Solid && !f->IsSensor() && collides(f->GetFilterData(), mine)) {
                // A hazard's solid part stops him too.
                s.kind = Shape::Solid;
                s.entry = s.inside = s.worth = s.margin = 0;
                keep(s, top, bottom);
            }
        }
    }
}

namespace {

// The eight steps from a cell, in the order they are tried, with their plain cost and the least
// that a cell's own costs may bring it down to.
struct Step {
    int dr, dc;
    double base, floor;
};
constexpr std::array<Step, 8> steps() {
    std::array<Step, 8> out{};
    int k = 0;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (!dr && !dc) continue;
            double step = kCell * (dc && dr ? 1.414 : 1);
            if (!dr) step *= kSideways;
            if (dr > 0) step *= kBackwards;
            out[k++] = {dr, dc, step, -step * 0.9};
        }
    }
    return out;
}
constexpr std::array<Step, 8> kSteps = steps();
// The steps that climb a row, and those along a row.
constexpr std::array<Step, 3> kUp{kSteps[0], kSteps[1], kSteps[2]};
constexpr Step kLeft = kSteps[3], kRight = kSteps[4];

// The open cells of a search come out cheapest first, ties by cell number.
bool before(const std::pair<double, int>& a, const std::pair<double, int>& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
}

// A bound on a search's best score with a margin against rounding, far more than the sums of a
// way can drift.
double sure(double bound) {
    return bound + 1e-3 + 1e-9 * std::abs(bound);
}

// Every step of a way costs at least a tenth of its plain cost, more than a point: a cell opened
// from one that costs d lands in a bucket of whole points above d's.
constexpr int kBuckets = 1 << 15;

}  // namespace

inline void Steering::open(double d, int i) {
    // The usual case first, kept small enough to be written into the search.
    if (d < kBuckets) {
        const int k = static_cast<int>(d);
        if (k >= nextBucket_) {
            if (bucketHead_[k] < 0) touched_.push_back(k);
            pool_.push_back({d, i, bucketHead_[k]});
            bucketHead_[k] = static_cast<int>(pool_.size()) - 1;
            lastBucket_ = std::max(lastBucket_, k);
            return;
        }
    }
    openAside(d, i);
}

void Steering::openAside(double d, int i) {
    if (!(d < kBuckets)) {
        // Dearer than any bucket: kept in a heap behind them.
        far_.push_back({d, i});
        std::push_heap(far_.begin(), far_.end(), [](auto& a, auto& b) { return before(b, a); });
        return;
    }
    const int k = static_cast<int>(d);
    if (k < nextBucket_) {
        // Never so, as steps cost more than a point; kept in order all the same.
        turn_.insert(std::upper_bound(turn_.begin() + turnAt_, turn_.end(),
                                      std::pair<double, int>{d, i}, before),
                     {d, i});
        return;
    }
    if (bucketHead_[k] < 0) touched_.push_back(k);
    pool_.push_back({d, i, bucketHead_[k]});
    bucketHead_[k] = static_cast<int>(pool_.size()) - 1;
    lastBucket_ = std::max(lastBucket_, k);
}

bool Steering::nextOpen(std::pair<double, int>& item) {
    while (turnAt_ >= turn_.size()) {
        while (nextBucket_ <= lastBucket_ && bucketHead_[nextBucket_] < 0) ++nextBucket_;
        if (nextBucket_ > lastBucket_) {
            if (far_.empty()) return false;
            std::pop_heap(far_.begin(), far_.end(), [](auto& a, auto& b) { return before(b, a); });
            item = far_.back();
            far_.pop_back();
            return true;
        }
        // The bucket's turn: its cells in order.
        turn_.clear();
        turnAt_ = 0;
        for (int n = bucketHead_[nextBucket_]; n >= 0; n = pool_[n].next)
            turn_.push_back({pool_[n].d, pool_[n].i});
        bucketHead_[nextBucket_++] = -1;
        std::sort(turn_.begin(), turn_.end(), before);
    }
    item = turn_[turnAt_++];
    return true;
}

inline double Steering::stepCost(int from, int to, double base, double floor) const {
    // Into a cell that adds nothing a step costs its plain cost: the sums below come to it, and
    // the cells that add nothing are told apart without reading their costs.
    if (plain_[to]) return base;
    double step = base;
    step += std::max(cost_[to], floor);
    step += std::max(entry_[to] - entry_[from], 0.0);
    // Adding nothing leaves a cost as it is: the same sums as asking first.
    step += block_[to];
    step += wood_[to] > wood_[from] ? woodCost_ : 0.0;
    return step;
}

template <typename Fn>
void Steering::eachStepInto(int j, Fn&& fn) const {
    const int r = j / cols_, c = j % cols_;
    for (const Step& st : kSteps) {
        const int fr = r - st.dr, fc = c - st.dc;
        if (fr < 1 || fr >= rows_ || fc < 0 || fc >= cols_) continue;
        const int i = fr * cols_ + fc;
        fn(i, stepCost(i, j, st.base, st.floor));
    }
}

namespace {

// Two steps summed at once, each lane with the same sums as one step alone.
using Lanes = double __attribute__((vector_size(16)));
constexpr int kLanes = sizeof(Lanes) / sizeof(double);

inline Lanes lanesAt(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Lanes lanesOf(double x) {
    return Lanes{} + x;
}

}  // namespace

inline void Steering::stepCosts(int from, int to, int n, double base, double floor,
                                double* out) const {
    const double *cost = cost_.data(), *entry = entry_.data(), *block = block_.data(),
                 *wood = wood_.data();
    // Into a cell that adds nothing every sum below adds nothing (its costs are all 0): the
    // plain cost, as one step alone comes to without them.
    const Lanes bases = lanesOf(base), floors = lanesOf(floor), zero = lanesOf(0),
                woodCost = lanesOf(woodCost_);
    int k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        const Lanes c = lanesAt(cost + to + k),
                    e = lanesAt(entry + to + k) - lanesAt(entry + from + k);
        Lanes step = bases + (c < floors ? floors : c);
        step += e < zero ? zero : e;
        step += lanesAt(block + to + k);
        step += lanesAt(wood + to + k) > lanesAt(wood + from + k) ? woodCost : zero;
        std::memcpy(out + k, &step, sizeof step);
    }
    for (; k < n; ++k) out[k] = stepCost(from + k, to + k, base, floor);
}

inline void Steering::lowerBySteps(int from, int to, int n, double base, double floor,
                                   double* least, const double* then) {
    double* steps = rowSteps_.data();
    stepCosts(from, to, n, base, floor, steps);
    int k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        const Lanes was = lanesAt(least + k), now = lanesAt(steps + k) + lanesAt(then + k);
        const Lanes out = now < was ? now : was;
        std::memcpy(least + k, &out, sizeof out);
    }
    for (; k < n; ++k) least[k] = std::min(least[k], steps[k] + then[k]);
}

inline double Steering::scoreOf(double d, int i) const {
    return scoreOf(d, i / cols_, i % cols_);
}

inline double Steering::scoreOf(double d, int r, int c) const {
    double score = d + r * kCell * kShortfall;
    if (r == 0) score += 0.2 * std::abs(left_ + c * kCell - lastTarget_);
    return score;
}

template <class Left>
Steering::Greedy Steering::cheapestStep(int i, const Left& left) const {
    const int r = i / cols_, c = i % cols_;
    Greedy g;
    for (const Step& st : kSteps) {
        const int nr = r + st.dr, nc = c + st.dc;
        if (nr >= rows_ || nc < 0 || nc >= cols_) continue;
        const int j = nr * cols_ + nc;
        const double step = stepCost(i, j, st.base, st.floor), look = step + left(j);
        if (look < g.look) g = {j, step, look};
    }
    return g;
}

double Steering::wayOn(int start) const {
    // Each step to the neighbour that looks cheapest by what is still to come from it, its cost
    // summed as the search sums it, until the top row or a cell where stopping short costs no
    // more than going on; a way that wanders too long bounds nothing.
    const double* to = toTop_.data();
    double d = 0;
    int i = start;
    for (int n = 0; n < 2 * rows_; ++n) {
        const int r = i / cols_;
        if (r == 0) return scoreOf(d, i);
        const Greedy g = cheapestStep(i, [to](int j) { return to[j]; });
        if (r * kCell * kShortfall <= g.look) return scoreOf(d, i);
        d += g.step;
        i = g.next;
    }
    return 1e30;
}

double Steering::wayUp(int start, int lo, int hi, int top) {
    // Row by row toward the top: the cheapest of the ways that only climb or keep their row
    // (and keep no row but the top) within the columns given, each cost summed step by step as
    // the search sums it.
    const int sr = start / cols_;
    // Only the part of the grid it reaches is read: its columns, from the top row it climbs to
    // down to the grid's foot.
    upWay_.resize(cols_ * rows_);
    double* way = upWay_.data();
    for (int r = top; r < rows_; ++r)
        std::fill(way + r * cols_ + lo, way + r * cols_ + hi + 1, 1e30);
    way[start] = 0;
    for (int r = sr; r > top; --r) {
        double* row = way + r * cols_;
        const int here = r * cols_;
        // Along the row, rightward then leftward.
        for (int c = lo + 1; c <= hi; ++c)
            row[c] = std::min(
                row[c], row[c - 1] + stepCost(here + c - 1, here + c, kRight.base, kRight.floor));
        for (int c = hi - 1; c >= lo; --c)
            row[c] = std::min(
                row[c], row[c + 1] + stepCost(here + c + 1, here + c, kLeft.base, kLeft.floor));
        // Then up into the row above.
        double* above = row - cols_;
        for (const Step& st : kUp) {
            const int there = here - cols_ + st.dc;
            double* to = above + st.dc;
            const int c0 = std::max(lo, lo - st.dc), c1 = std::min(hi + 1, hi + 1 - st.dc);
            for (int c = c0; c < c1; ++c)
                to[c] = std::min(to[c], row[c] + stepCost(here + c, there + c, st.base, st.floor));
        }
    }
    double least = 1e30;
    if (top == 0)
        for (int c = lo; c <= hi; ++c)
            if (way[c] < 1e30) least = std::min(least, scoreOf(way[c], c));
    return least;
}

double Steering::wayUp(int start) {
    return wayUp(start, 0, cols_ - 1, 0);
}

void Steering::boundToTop() {
    // The least each kind of step costs anywhere (climbing, climbing aslant, along a row, down,
    // down aslant): a step's cost only grows with its cell's own, so the cheapest cell bounds it.
    const double* cost = cost_.data();
    const int cells = cols_ * rows_;
    // The cells nothing marked cost nothing.
    double cheapest = marked_.size() < static_cast<size_t>(cells) ? 0.0 : 1e30;
    for (int i : marked_) cheapest = std::min(cheapest, cost[i]);
    for (int k = 0; k < 8; ++k) {
        const Step& st = kSteps[k];
        const int kind = st.dr < 0 ? (st.dc ? 1 : 0) : st.dr == 0 ? 2 : st.dc ? 4 : 3;
        leastStep_[kind] = st.base + std::max(cheapest, st.floor);
    }
    // What is still to come from each cell, exactly: the least that a way from it pays to where
    // it stops plus the shortfall of that row. First the ways that only climb or keep their row,
    // row by row from the top: each row's costs of climbing out of it, then its ways along it.
    // Every row but the top is filled below.
    toTop_.resize(cells);
    double* to = toTop_.data();
    std::fill(to, to + cols_, 0.0);
    rowSteps_.resize(cols_);
    sideSteps_.resize(cols_);
    double* side = sideSteps_.data();
    for (int r = 1; r < rows_; ++r) {
        double* row = to + r * cols_;
        const int here = r * cols_;
        std::fill(row, row + cols_, r * kCell * kShortfall);
        for (const Step& st : kUp) {
            const int c0 = std::max(0, -st.dc), c1 = std::min(cols_, cols_ - st.dc);
            const int there = here - cols_ + st.dc;
            lowerBySteps(here + c0, there + c0, c1 - c0, st.base, st.floor, row + c0,
                         to + there + c0);
        }
        // Along the row leftward, each from the cell on its left once that one is known: the pass
        // changes nothing before the first cell that a step into its neighbour, as the climbs
        // left it, lowers.
        stepCosts(here + 1, here, cols_ - 1, kLeft.base, kLeft.floor, side);
        int c = 1;
        while (c < cols_ && !(side[c - 1] + row[c - 1] < row[c])) ++c;
        for (; c < cols_; ++c) row[c] = std::min(row[c], side[c - 1] + row[c - 1]);
        // Then rightward.
        stepCosts(here, here + 1, cols_ - 1, kRight.base, kRight.floor, side);
        c = cols_ - 2;
        while (c >= 0 && !(side[c] + row[c + 1] < row[c])) --c;
        for (; c >= 0; --c) row[c] = std::min(row[c], side[c] + row[c + 1]);
    }
    // Those are real ways, so no cell's cost is below its true one, and a cell can only come
    // down where a way steps down: from the bottom row up, each cell that a step down makes
    // cheaper, and from them every cell that steps into one made cheaper, until no step anywhere
    // lowers a cost (the order they are taken in changes only how often a cell is lowered).
    fixes_.clear();
    queued_.assign(cells, 0);
    auto lower = [&](int i, double v) {
        to[i] = v;
        if (!queued_[i]) queued_[i] = 1, fixes_.push_back(i);
    };
    const double leastDown = std::min(leastStep_[3], leastStep_[4]);
    double* lowered = sideSteps_.data();
    for (int r = rows_ - 2; r >= 1; --r) {
        // No step down comes to less than the cheapest step down into the row's cheapest cell.
        double* row = to + r * cols_;
        const double* below = row + cols_;
        const double floor = leastDown + *std::min_element(below, below + cols_);
        if (*std::max_element(row, row + cols_) <= floor) continue;
        // The row's cells lowered by each step down in turn, side by side; then those that came
        // down in order.
        std::copy(row, row + cols_, lowered);
        const int here = r * cols_;
        for (int k = 5; k < 8; ++k) {
            const Step& st = kSteps[k];
            const int c0 = std::max(0, -st.dc), c1 = std::min(cols_, cols_ - st.dc);
            const int there = here + cols_ + st.dc;
            lowerBySteps(here + c0, there + c0, c1 - c0, st.base, st.floor, lowered + c0,
                         to + there + c0);
        }
        for (int c = 0; c < cols_; ++c)
            if (lowered[c] < row[c]) lower(here + c, lowered[c]);
    }
    for (size_t n = 0; n < fixes_.size(); ++n) {
        const int j = fixes_[n];
        queued_[j] = 0;
        const double v = to[j];
        eachStepInto(j, [&](int i, double step) {
            if (step + v < to[i]) lower(i, step + v);
        });
    }
    // The pairs of what a step pays for each row it climbs and each column it crosses that no
    // step undercuts, for ways that climb and for those that do not.
    const double up = leastStep_[0], slant = leastStep_[1], along = leastStep_[2],
                 down = leastStep_[3], downSlant = leastStep_[4];
    auto fits = [&](double alpha, double beta) {
        return beta >= 0 && alpha <= up && alpha + beta <= slant && beta <= along &&
               -alpha <= down && beta - alpha <= downSlant;
    };
    const double b = std::min(along, slant);
    const std::array<std::pair<double, double>, 2> climbing{
        std::pair{up, std::min({slant - up, along, downSlant + up})},
        std::pair{std::min(up, slant - b), b}},
        level{std::pair{0.0, std::min({along, slant, downSlant})},
              std::pair{-down, std::min({along, slant + down, downSlant - down})}};
    for (int k = 0; k < 2; ++k) {
        climbing_[k] =
            fits(climbing[k].first, climbing[k].second) ? climbing[k] : std::pair{0.0, 0.0};
        level_[k] = fits(level[k].first, level[k].second) ? level[k] : std::pair{0.0, 0.0};
    }
}

void Steering::checkToTop() {
    // Every cell at once, cheapest first, from where each way may stop: the plain sums of the
    // ways, to hold boundToTop's to.
    const int cells = cols_ * rows_;
    std::vector<double> exact(cells);
    std::vector<std::pair<double, int>> open;
    auto later = [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
        return before(b, a);
    };
    for (int i = 0; i < cells; ++i) {
        exact[i] = (i / cols_) * kCell * kShortfall;
        open.push_back({exact[i], i});
    }
    std::make_heap(open.begin(), open.end(), later);
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), later);
        const auto [v, j] = open.back();
        open.pop_back();
        if (v > exact[j]) continue;
        eachStepInto(j, [&](int i, double step) {
            const double w = step + v;
            if (w < exact[i])
                exact[i] = w, open.push_back({w, i}),
                std::push_heap(open.begin(), open.end(), later);
        });
    }
    for (int i = 0; i < cells; ++i)
        toTopOff_ = std::max(toTopOff_, std::abs(toTop_[i] - exact[i]) / (1 + exact[i]));
}

double Steering::leastTo(int from, int to) const {
    const int rows = from / cols_ - to / cols_, cols = std::abs(from % cols_ - to % cols_);
    const auto& pairs = rows > 0 ? climbing_ : level_;
    return std::max({0.0, pairs[0].first * rows + pairs[0].second * cols,
                     pairs[1].first * rows + pairs[1].second * cols, toTop_[from] - toTop_[to]});
}

double Steering::wayTo(int from, int to) const {
    // Each step to the neighbour from which what is left looks least, its cost summed as the
    // search sums it; a way that wanders too long bounds nothing.
    double d = 0;
    int i = from;
    for (int n = 0; n < 2 * rows_; ++n) {
        if (i == to) return d;
        // No step leads on from the top row.
        if (i / cols_ == 0) break;
        const Greedy g = cheapestStep(i, [this, to](int j) { return leastTo(j, to); });
        d += g.step;
        i = g.next;
    }
    return 1e30;
}

void Steering::boundVia(const std::vector<std::pair<int, double>>& caps) {
    // Every step pays at least alpha for each row it climbs (less for each it falls) plus beta
    // for each column it crosses. And a way from a cell by the pickup on to where it stops costs
    // no less than what is still to come from the cell: the way to the pickup costs at least
    // the difference. All the pickups in one pass over the grid, each cell lowered by them in
    // turn.
    viaBound_.resize(cols_ * rows_);
    // Each pickup's terms for the row in turn.
    struct Toward {
        double a0, a1, b0, b1, beyond, cap;
        int tc;
    };
    std::vector<Toward> each(caps.size());
    for (int r = 0; r < rows_; ++r) {
        for (size_t k = 0; k < caps.size(); ++k) {
            const auto [to, cap] = caps[k];
            const int rows = r - to / cols_;
            const auto& pairs = rows > 0 ? climbing_ : level_;
            each[k] = {pairs[0].first * rows,
                       pairs[1].first * rows,
                       pairs[0].second,
                       pairs[1].second,
                       toTop_[to],
                       cap,
                       to % cols_};
        }
        double* via = viaBound_.data() + r * cols_;
        const double* still = toTop_.data() + r * cols_;
        for (int c = 0; c < cols_; ++c) {
            double v = 1e30;
            for (const Toward& p : each) {
                const int cols = std::abs(c - p.tc);
                const double least =
                    std::max({0.0, p.a0 + p.b0 * cols, p.a1 + p.b1 * cols, still[c] - p.beyond});
                v = std::min(v, least - p.cap);
            }
            via[c] = v;
        }
    }
}

int Steering::search(int start, double slack, int wanted, double dearest, double most,
                     const double* via) {
    const int cells = cols_ * rows_;
    // Only the cells the last search reached need their costs put back; a way is read back
    // only through cells this search reached, down to the start.
    if (dist_.size() != static_cast<size_t>(cells)) {
        dist_.assign(cells, 1e30);
    } else {
        for (int j : reached_) dist_[j] = 1e30;
    }
    reached_.clear();
    from_.resize(cells);
    from_[start] = -1;
    double* dist = dist_.data();
    int* from = from_.data();
    if (bucketHead_.empty()) bucketHead_.assign(kBuckets, -1);
    for (int k : touched_) bucketHead_[k] = -1;
    touched_.clear();
    pool_.clear();
    turn_.clear();
    far_.clear();
    turnAt_ = 0;
    nextBucket_ = 0;
    lastBucket_ = -1;
    dist[start] = 0;
    reached_.push_back(start);
    open(0, start);
    int best = start;
    double bestScore = 1e30, limit = bounded_ ? sure(most) : HUGE_VAL;
    const double* bound = toTop_.data();
    const double perRow = 1.0 / cols_;
    std::pair<double, int> item;
    while (nextOpen(item)) {
        auto [d, i] = item;
        if (d > dist[i]) continue;
        // No way from here on can score better than the best found, by the slack given: a
        // score is never below its cost.
        if (d >= bestScore + slack) break;
        // Past the best way, the slack is only for the marked cells' costs: once they are all
        // known, nothing further is read.
        if (wanted > 0 && want_[i]) --wanted;
        if (wanted == 0 && slack > 0 && d >= bestScore) break;
        // Every way still to be found costs at least d: none that ends the search can cost less
        // than the dearest asked for.
        if (d >= dearest && (best >= cols_ || dist[best] >= dearest)) return -1;
        // Its row without a division: a cell's middle lies at least half a column from a row's
        // end, far more than the product can be off.
        const int r = static_cast<int>((i + 0.5) * perRow), c = i - r * cols_;
        // A way is as good as what it costs plus how far it still is to the top, which weighs
        // more than any detour across the shaft: he stops short only where nothing leads on.
        const double score = scoreOf(d, r, c);
        if (score < bestScore) {
            bestScore = score, best = i;
            if (bounded_) limit = std::min(limit, sure(bestScore));
        }
        if (r == 0) continue;
        auto relax = [&](const Step& st, int j) {
            double nd = d + stepCost(i, j, st.base, st.floor);
            if (nd < dist[j]) {
                if (dist[j] >= 1e30) reached_.push_back(j);
                dist[j] = nd;
                from[j] = i;
                // A cell from which no way can still matter is never opened.
                if (nd + bound[j] <= limit || (via && nd + via[j] <= 0)) open(nd, j);
            }
        };
        if (c > 0 && c + 1 < cols_ && r + 1 < rows_) {
            // Away from the grid's edges every step stays on it.
#pragma GCC unroll 8
            for (const Step& st : kSteps) relax(st, i + st.dr * cols_ + st.dc);
        } else {
            for (const Step& st : kSteps) {
                int nr = r + st.dr, nc = c + st.dc;
                if (nr >= rows_ || nc < 0 || nc >= cols_) continue;
                relax(st, nr * cols_ + nc);
            }
        }
    }
    return best;
}

Steering::Plan Steering::look(World& w, GameObject& squire, bool canBreakWood) {
    Plan plan;
    const double px = squire.x(), py = squire.y();
    engine::Point v = squire.body ? squire.body->linearVelocity() : engine::Point{};
    const double reach = std::clamp(std::hypot(v.x, v.y), kReach, kMostReach);
    gather(w, squire, reach);

    // The grid: columns across the shaft, rows from just below him to the reach above.
    left_ = kShaftLeft + radius_ + kTouch;
    cols_ = static_cast<int>((kShaftRight - radius_ - kTouch - left_) / kCell) + 1;
    gridTop_ = py - reach;
    rows_ = static_cast<int>((reach + kBehind) / kCell) + 1;
    auto cx = [&](int c) { return left_ + c * kCell; };
    auto cy = [&](int r) { return gridTop_ + r * kCell; };
    const int cells = cols_ * rows_;
    // The cells start out adding nothing: only those the last look marked need putting back,
    // while the grid keeps its size. A cell's cost gathers what near bodies add (and what the
    // hazards it lies inside add, apart, summed with it once all are known).
    if (plain_.size() != static_cast<size_t>(cells)) {
        for (auto* v : {&cost_, &entry_, &block_, &wood_, &inside_}) v->assign(cells, 0);
        plain_.assign(cells, 1);
    } else {
        for (int i : marked_)
            cost_[i] = entry_[i] = block_[i] = wood_[i] = inside_[i] = 0, plain_[i] = 1;
    }
    marked_.clear();
    auto mark = [&](int i) {
        if (plain_[i]) plain_[i] = 0, marked_.push_back(i);
        return i;
    };
    const double reachR = radius_ + kTouch;
    // Breaking wood spends a swipe: the dearer the fewer he has left.
    auto& sq = player::squire(squire);
    woodCost_ = kWood * sq.wind_mana_start / std::max(sq.wind_mana, 0.2 * sq.wind_mana_start);
    // What the boost under way breaks, and how far up it still carries him.
    const auto& bv = squire.state<BreakValue>().break_val;
    const double breaking = sq.wr_boosting && bv ? *bv : -1;
    const double breakReach =
        std::max(sq.wr_boost_dur - sq.wr_boost_dt, 0.0) / 1000 * std::hypot(v.x, v.y);
    struct Pickup {
        int cell;
        double worth;
    };
    std::vector<Pickup> pickups;
    for (const auto& s : shapes_) {
        if (s.kind == Shape::Pickup) {
            double x = (s.minX + s.maxX) / 2, y = (s.minY + s.maxY) / 2;
            int c = static_cast<int>(std::lround((x - left_) / kCell));
            int r = static_cast<int>(std::lround((y - gridTop_) / kCell));
            if (c >= 0 && c < cols_ && r >= 0 && r < rows_)
                pickups.push_back({r * cols_ + c, s.worth});
            continue;
        }
        double grow = s.kind == Shape::Solid ? reachR + kNear : radius_ + s.margin;
        int c0 = std::max(0, static_cast<int>(std::floor((s.minX - grow - left_) / kCell)));
        int c1 = std::min(cols_ - 1, static_cast<int>(std::ceil((s.maxX + grow - left_) / kCell)));
        int r0 = std::max(0, static_cast<int>(std::floor((s.minY - grow - gridTop_) / kCell)));
        int r1 =
            std::min(rows_ - 1, static_cast<int>(std::ceil((s.maxY + grow - gridTop_) / kCell)));
        // Only the cells of each row that may lie that near the outline (with a point to spare
        // against rounding): the others are untouched.
        const double within = grow + s.r + 1;
        for (int r = r0; r <= r1; ++r) {
            double x0, x1;
            s.across(cy(r) - within, cy(r) + within, x0, x1);
            const int from =
                std::max(c0, static_cast<int>(std::ceil((x0 - within - left_) / kCell)));
            const int to =
                std::min(c1, static_cast<int>(std::floor((x1 + within - left_) / kCell)));
            auto meet = [&](int c, double d) {
                const int i = r * cols_ + c;
                if (s.kind == Shape::Solid) {
                    if (d < reachR && s.material <= breaking && py - cy(r) <= breakReach) {
                        // The boost under way breaks it before he gets there.
                    } else if (d < reachR) {
                        if (s.material <= 1 && canBreakWood)
                            wood_[mark(i)] = 1;
                        else
                            block_[mark(i)] = kBlocked;
                    } else if (d < reachR + kNear) {
                        cost_[mark(i)] += kNearCost * (1 - (d - reachR) / kNear);
                    }
                } else if (d < radius_ + s.margin) {
                    entry_[mark(i)] += s.entry;
                    inside_[i] += s.inside;
                }
            };
            // Nearer than this, every cell is met alike. The outline is convex, so along a row a
            // cell between two others lies no further from it than the further of them: the cells
            // are measured inward from each end up to the first one surely that near (by far more
            // than rounding can blur), and every cell between those two is met without
            // measuring. An unbounded look measures them all.
            const double surely =
                bounded_ ? (s.kind == Shape::Solid ? reachR : radius_ + s.margin) - 1e-6 : -1;
            int c = from;
            for (; c <= to; ++c) {
                const double d = s.distance(cx(c), cy(r));
                meet(c, d);
                if (d < surely) break;
            }
            if (c > to) continue;
            int e = to;
            for (; e > c; --e) {
                const double d = s.distance(cx(e), cy(r));
                meet(e, d);
                if (d < surely) break;
            }
            for (int k = c + 1; k < e; ++k) meet(k, 0);
        }
    }

    // The cheapest way up from his cell; or by a pickup, when the detour costs less than it is
    // worth.
    int sc = std::clamp(static_cast<int>(std::lround((px - left_) / kCell)), 0, cols_ - 1);
    int sr = std::clamp(static_cast<int>(std::lround((py - gridTop_) / kCell)), 0, rows_ - 1);
    const int start = sr * cols_ + sc;
    // A pickup further than the best way's cost and its worth can never pay for its detour.
    double most = 0;
    for (const auto& p : pickups) most = std::max(most, p.worth);
    for (int i : marked_) {
        cost_[i] += inside_[i];
        plain_[i] = cost_[i] == 0 && entry_[i] == 0 && !block_[i] && !wood_[i];
    }
    // What each cell still has to come (for the main search, with the pickups that may pay for
    // their detour): a search opens no cell from which no way can still matter.
    boundToTop();
    if (!bounded_) checkToTop();
    // The ways to the pickups that may pay for their detour: none costs more than the way to it
    // that only climbs, nor more than the best way up plus what the pickup is worth beyond
    // what is still to come from it.
    double plainBound = wayOn(start);
    if (plainBound >= 1e30) {
        plainBound = wayUp(start);
    } else if (!pickups.empty()) {
        // The ways that only climb to the pickups, between them and him and a little aside.
        int lo = sc, hi = sc, top = sr;
        for (const auto& p : pickups) {
            lo = std::min(lo, p.cell % cols_), hi = std::max(hi, p.cell % cols_);
            top = std::min(top, p.cell / cols_);
        }
        wayUp(start, std::max(lo - kAside, 0), std::min(hi + kAside, cols_ - 1), top);
    }
    std::vector<std::pair<int, double>> caps;
    for (const auto& p : pickups)
        caps.push_back({p.cell, sure(std::min({upWay_[p.cell], wayTo(start, p.cell),
                                               plainBound + p.worth - toTop_[p.cell]}))});
    if (!pickups.empty()) boundVia(caps);
    // The main search runs on into its slack only until the pickups' costs are known.
    want_.assign(cells, 0);
    int wanted = 0;
    for (const auto& p : pickups)
        if (!want_[p.cell]) want_[p.cell] = 1, ++wanted;
    int best =
        search(start, most, wanted, 1e30, plainBound, pickups.empty() ? nullptr : viaBound_.data());
    std::vector<int> way;
    for (int i = best; i >= 0; i = from_[i]) way.push_back(i);
    if (!pickups.empty() && best / cols_ == 0) {
        double plain = dist_[best];
        std::vector<double> toPickup;
        for (const auto& p : pickups) toPickup.push_back(dist_[p.cell]);
        // The ways from him stay at hand while the searches from the pickups run.
        startFrom_.swap(from_);
        double bestGain = 0;
        for (size_t k = 0; k < pickups.size(); ++k) {
            if (toPickup[k] >= kBlocked) continue;
            // The way on from the pickup costs something: one that gains nothing even for free
            // needs no search.
            if (plain - toPickup[k] + pickups[k].worth <= bestGain) continue;
            auto gainWith = [&](double onward) {
                return plain - (toPickup[k] + onward) + pickups[k].worth;
            };
            // The cost of the way on from the pickup at which it gains no more than the best
            // so far (a way on never costs less than its search has reached).
            double dearest = std::max(plain - toPickup[k] + pickups[k].worth - bestGain, 0.0);
            double pad = 1e-9 * (1 + dearest);
            for (int n = 0; gainWith(dearest) > bestGain; ++n, pad *= 2)
                dearest = n < 64 ? dearest + pad : 1e30;
            // No way on costs less than what is still to come from the pickup: one that cannot
            // come in under the dearest needs no search either.
            const double least = toTop_[pickups[k].cell];
            if (bounded_ && least - 1e-3 - 1e-9 * std::abs(least) >= dearest) continue;
            double onward = wayOn(pickups[k].cell);
            if (onward >= 1e30) onward = wayUp(pickups[k].cell);
            int end = search(pickups[k].cell, 0, 0, dearest, onward);
            if (end < 0 || end / cols_ != 0) continue;
            double gain = gainWith(dist_[end]);
            if (gain <= bestGain) continue;
            bestGain = gain;
            // The way to the pickup, then on from it.
            way.clear();
            for (int i = end; i >= 0; i = from_[i]) way.push_back(i);
            way.pop_back();
            for (int i = pickups[k].cell; i >= 0; i = startFrom_[i]) way.push_back(i);
        }
    }
    std::reverse(way.begin(), way.end());

    // Along the way: where the aim lies and the first wood.
    double travelled = 0, aimX = px, aimY = py - kAimAhead;
    bool aimed = false;
    for (size_t k = 1; k < way.size(); ++k) {
        int a = way[k - 1], b = way[k];
        travelled += std::hypot(cx(b % cols_) - cx(a % cols_), cy(b / cols_) - cy(a / cols_));
        if (!aimed && travelled >= kAimAhead) {
            aimX = cx(b % cols_), aimY = cy(b / cols_);
            aimed = true;
        }
        if (wood_[b] && plan.woodAhead < 0) {
            plan.woodAhead = travelled;
            plan.woodX = cx(b % cols_), plan.woodY = cy(b / cols_);
        }
    }
    // Straight up from him, in his own column, as far as a boost carries him: what stops a
    // boost (wood breaks before it).
    plan.clearUp = kBoostReach;
    for (const auto& s : shapes_) {
        if (s.kind != Shape::Solid || s.material <= 1 || s.maxY > py || s.minX > px + reachR ||
            s.maxX < px - reachR)
            continue;
        // Only the heights from which the shape may lie that near (a point to spare), in the
        // same steps from his own.
        const double step = kCell / 2, nearest = py - s.maxY - reachR - 1,
                     furthest = py - s.minY + reachR + 1;
        for (double up = std::max(std::floor(nearest / step) * step, 0.0);
             up < plan.clearUp && up <= furthest; up += step) {
            if (s.distance(px, py - up) < reachR) {
                plan.clearUp = up;
                break;
            }
        }
    }
    if (!aimed && !way.empty()) {
        aimX = cx(way.back() % cols_), aimY = cy(way.back() / cols_);
        if (std::hypot(aimX - px, aimY - py) < 1) aimY = py - kAimAhead;
    }
    if (!way.empty()) plan.targetX = cx(way.back() % cols_);
    lastTarget_ = plan.targetX;

    // The push: toward the velocity that follows the way at cruising speed. He is never
    // pushed down unless the way leads down, and never held back at all where the way climbs
    // straight or while a boost carries him.
    double dx = aimX - px, dy = aimY - py, len = std::hypot(dx, dy);
    if (len < 1) dx = 0, dy = -1, len = 1;
    double ux = dx / len * kCruise - v.x, uy = dy / len * kCruise - v.y;
    if (dy < 0) uy = std::min(uy, 0.0);
    if (dy / len < -kUpright || sq.wr_boosting) uy = std::min(uy, -kLift);
    // Out beyond the shaft's walls, back in before anything else.
    if (px < kShaftLeft + radius_) ux = kCruise, uy = std::min(uy, -kLift);
    if (px > kShaftRight - radius_) ux = -kCruise, uy = std::min(uy, -kLift);
    double ul = std::hypot(ux, uy);
    if (ul < 1) ux = dx / len, uy = dy / len, ul = 1;
    plan.pushX = ux / ul, plan.pushY = uy / ul;
    plan.hurt = sq.hazards.under_effect;
    return plan;
}

}  // namespace game
