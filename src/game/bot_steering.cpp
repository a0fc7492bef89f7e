#include "game/bot_steering.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <string>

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
// The look: how far above and below him, and the grid it is laid on.
constexpr double kReach = 1000, kBehind = 64, kCell = 16;
// How far up a boost may carry him, which the look checks straight above him.
constexpr double kBoostReach = 2400;
// Clearance kept from a body beyond his own radius, and the gentle cost of passing closer.
constexpr double kTouch = 3, kNear = 26;
// Costs of the way, in points of travel.
constexpr double kBlocked = 6000, kWood = 500, kNearCost = 40;
constexpr double kSideways = 1.35, kBackwards = 3, kShortfall = 6;
// What the hazards cost on the way and what the pickups are worth.
constexpr double kWeb = 400, kFireOn = 900, kFireSoon = 500, kFireIdle = 80, kAxe = 700,
                 kShot = 600, kDownwind = 300, kUpwind = -80, kMagnet = 150;
constexpr double kCage = 500, kPotion = 350, kRuneBonus = 150;
// Where the finger aims: this far along the chosen way.
constexpr double kAimAhead = 110;
// The speed he is steered to; the least upward part of a push where the way climbs within
// about 25 degrees of the upright (against the tower's pull).
constexpr double kCruise = 800, kUpright = 0.9, kLift = 150;

bool has(const GameObject& obj, const char* key) {
    for (const auto& b : obj.bhvrs)
        if (b.key == key) return true;
    return false;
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
}

double Steering::Shape::distance(double x, double y) const {
    double best = 1e18;
    bool inside = n >= 3;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        double ex = vx[j] - vx[i], ey = vy[j] - vy[i];
        double wx = x - vx[i], wy = y - vy[i];
        double len2 = ex * ex + ey * ey;
        double t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0, 1.0) : 0;
        double dx = wx - t * ex, dy = wy - t * ey;
        best = std::min(best, dx * dx + dy * dy);
        if (n >= 3 && ex * wy - ey * wx < 0) inside = false;
    }
    if (inside) return 0;
    return std::max(std::sqrt(best) - r, 0.0);
}

void Steering::gather(World& w, GameObject& squire) {
    shapes_.clear();
    auto* me = bodyOf(squire);
    if (!me) return;
    b2Filter mine;
    if (auto* f = me->box2d()->GetFixtureList()) {
        mine = f->GetFilterData();
        b2AABB box = f->GetAABB(0);
        radius_ = (box.upperBound.x - box.lowerBound.x) * kPointsPerMetre / 2;
    }
    const double top = squire.y() - std::max(kReach, kBoostReach) - 200,
                 bottom = squire.y() + kBehind + 200;
    for (const auto& obj : w.objects) {
        if (!obj || obj->dead() || obj->destroyed || obj.get() == &squire) continue;
        if (obj == w.dragon) continue;
        auto* body = bodyOf(*obj);
        if (!body || !body->isBodyActive()) continue;
        b2Body* b = body->box2d();
        if (!b || !b->IsEnabled()) continue;

        // What the object is to him.
        Shape::Kind kind = Shape::Solid;
        double weight = 0, margin = 0, material = kNever;
        double sweepX = 0, sweepY = 0;  // a shot's way over the next moments
        if (has(*obj, "conditional_breaker")) material = utils::num(obj->data, "con_break_mat", 0);
        if (has(*obj, "web")) {
            kind = Shape::Hazard, weight = kWeb, margin = 8;
        } else if (has(*obj, "fire")) {
            auto& fs = obj->state<obstacles::FireState>();
            kind = Shape::Hazard, margin = 24;
            weight = kFireIdle;
            if (fs.fire_enabled) {
                weight = kFireOn;
            } else if (auto disp = fs.fire_firedisp.lock()) {
                auto& ds = disp->state<obstacles::FireState>();
                if (!ds.firing && ds.fire_charge_time - ds.firedisp_cume < 1200) weight = kFireSoon;
            }
        } else if (has(*obj, "axe_head")) {
            kind = Shape::Hazard, weight = kAxe, margin = 40;
        } else if (has(*obj, "cannon_ball") || has(*obj, "xbow_arrow")) {
            kind = Shape::Hazard, weight = kShot, margin = 24;
            auto v = body->linearVelocity();
            sweepX = v.x * 0.6, sweepY = v.y * 0.6;
        } else if (has(*obj, "directional") || has(*obj, "waterfall")) {
            auto& ds = obj->state<obstacles::DirectionalState>();
            double len = std::hypot(ds.dir_x, ds.dir_y);
            kind = Shape::Hazard, margin = 0;
            weight = len > 0 && ds.dir_y / len < -0.7 ? kUpwind : kDownwind;
        } else if (has(*obj, "magnet_field")) {
            kind = Shape::Hazard, weight = kMagnet, margin = 0;
        } else if (has(*obj, "bonusObject")) {
            if (obj->state<obstacles::CageState>().collected) continue;
            kind = Shape::Pickup, weight = kCage, margin = 10;
        } else if (has(*obj, "magicRefill")) {
            if (obj->state<obstacles::PotionState>().collected) continue;
            kind = Shape::Pickup, weight = kPotion, margin = 10;
        } else if (has(*obj, "runePickup")) {
            kind = Shape::Pickup, weight = kRuneBonus, margin = 10;
        }

        const b2Transform& t = b->GetTransform();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Shape s;
            s.kind = kind, s.weight = weight, s.margin = margin, s.material = material;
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
                double x0 = 0, y0 = 0, rr = 0;
                s.close();
                x0 = (s.minX + s.maxX) / 2, y0 = (s.minY + s.maxY) / 2;
                rr = std::max(s.maxX - s.minX, s.maxY - s.minY) / 2;
                s.n = 0;
                s.r = rr;
                s.add(x0, y0);
                s.add(x0 + sweepX, y0 + sweepY);
            }
            s.close();
            if (s.maxY < top || s.minY > bottom) continue;
            shapes_.push_back(s);
            if (kind != Shape::Solid && !f->IsSensor() && collides(f->GetFilterData(), mine)) {
                // A hazard's solid part stops him too.
                s.kind = Shape::Solid;
                s.weight = s.margin = 0;
                shapes_.push_back(s);
            }
        }
    }
}

Steering::Plan Steering::look(World& w, GameObject& squire, bool canBreakWood) {
    Plan plan;
    gather(w, squire);
    const double px = squire.x(), py = squire.y();
    engine::Point v = squire.body ? squire.body->linearVelocity() : engine::Point{};

    // The grid: columns across the shaft, rows from just below him to the reach above.
    const double left = kShaftLeft + radius_ + kTouch;
    const int cols = static_cast<int>((kShaftRight - radius_ - kTouch - left) / kCell) + 1;
    const double gridTop = py - kReach;
    const int rows = static_cast<int>((kReach + kBehind) / kCell) + 1;
    auto cx = [&](int c) { return left + c * kCell; };
    auto cy = [&](int r) { return gridTop + r * kCell; };
    const int cells = cols * rows;
    // Per cell: the cost of passing, whether wood stands there, and the pickups and hazards
    // met (each counted once on a way, by the first cell of it).
    std::vector<double> cost(cells, 0);
    std::vector<char> wood(cells, 0), hard(cells, 0);
    const double reachR = radius_ + kTouch;
    // What the boost under way breaks, and how far up it still carries him.
    auto& sq = player::squire(squire);
    const auto& bv = squire.state<BreakValue>().break_val;
    const double breaking = sq.wr_boosting && bv ? *bv : -1;
    const double breakReach =
        std::max(sq.wr_boost_dur - sq.wr_boost_dt, 0.0) / 1000 * std::hypot(v.x, v.y);
    for (const auto& s : shapes_) {
        double grow = s.kind == Shape::Solid ? reachR + kNear : radius_ + s.margin;
        int c0 = std::max(0, static_cast<int>(std::floor((s.minX - grow - left) / kCell)));
        int c1 = std::min(cols - 1, static_cast<int>(std::ceil((s.maxX + grow - left) / kCell)));
        int r0 = std::max(0, static_cast<int>(std::floor((s.minY - grow - gridTop) / kCell)));
        int r1 = std::min(rows - 1, static_cast<int>(std::ceil((s.maxY + grow - gridTop) / kCell)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                double d = s.distance(cx(c), cy(r));
                int i = r * cols + c;
                if (s.kind == Shape::Solid) {
                    if (d < reachR && s.material <= breaking && py - cy(r) <= breakReach) {
                        // The boost under way breaks it before he gets there.
                    } else if (d < reachR) {
                        if (s.material <= 1 && canBreakWood)
                            wood[i] = 1;
                        else
                            hard[i] = 1;
                    } else if (d < reachR + kNear) {
                        cost[i] += kNearCost * (1 - (d - reachR) / kNear);
                    }
                } else if (d < radius_ + s.margin) {
                    // Spread over the cells a way crosses, about a body's width of them.
                    cost[i] += (s.kind == Shape::Hazard ? s.weight : -s.weight) /
                               std::max(2.0, 2 * radius_ / kCell);
                }
            }
        }
    }

    // The cheapest way up from his cell to the top row, over the grid's eight neighbours.
    int sc = std::clamp(static_cast<int>(std::lround((px - left) / kCell)), 0, cols - 1);
    int sr = std::clamp(static_cast<int>(std::lround((py - gridTop) / kCell)), 0, rows - 1);
    std::vector<double> dist(cells, 1e30);
    std::vector<int> from(cells, -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    int start = sr * cols + sc;
    dist[start] = 0;
    open.push({0, start});
    int best = -1;
    double bestScore = 1e30;
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[i]) continue;
        int r = i / cols, c = i % cols;
        // A way is as good as what it costs plus how far it still is to the top, which weighs
        // more than any detour across the shaft: he stops short only where nothing leads on.
        double score = d + r * kCell * kShortfall;
        if (r == 0) score += 0.2 * std::abs(cx(c) - lastTarget_);
        if (score < bestScore) bestScore = score, best = i;
        if (r == 0) continue;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (!dr && !dc) continue;
                int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= rows || nc < 0 || nc >= cols) continue;
                int j = nr * cols + nc;
                double step = kCell * (dc && dr ? 1.414 : 1);
                if (!dr) step *= kSideways;
                if (dr > 0) step *= kBackwards;
                step += std::max(cost[j], -step * 0.9);
                if (hard[j]) step += kBlocked;
                if (wood[j] && !wood[i]) step += kWood;
                double nd = d + step;
                if (nd < dist[j]) {
                    dist[j] = nd;
                    from[j] = i;
                    open.push({nd, j});
                }
            }
        }
    }
    // The way from him to the chosen cell, first cell first.
    std::vector<int> way;
    for (int i = best; i >= 0; i = from[i]) way.push_back(i);
    std::reverse(way.begin(), way.end());

    // Along the way: where the aim lies and the first wood.
    double travelled = 0, aimX = px, aimY = py - kAimAhead;
    bool aimed = false;
    for (size_t k = 1; k < way.size(); ++k) {
        int a = way[k - 1], b = way[k];
        travelled += std::hypot(cx(b % cols) - cx(a % cols), cy(b / cols) - cy(a / cols));
        if (!aimed && travelled >= kAimAhead) {
            aimX = cx(b % cols), aimY = cy(b / cols);
            aimed = true;
        }
        if (wood[b] && plan.woodAhead < 0) {
            plan.woodAhead = travelled;
            plan.woodX = cx(b % cols), plan.woodY = cy(b / cols);
        }
    }
    // Straight up from him, in his own column, as far as a boost carries him: what stops a
    // boost (wood breaks before it).
    const double reachR2 = radius_ + kTouch;
    plan.clearUp = kBoostReach;
    for (const auto& s : shapes_) {
        if (s.kind != Shape::Solid || s.material <= 1 || s.maxY > py || s.minX > px + reachR2 ||
            s.maxX < px - reachR2)
            continue;
        for (double up = 0; up < plan.clearUp; up += kCell / 2) {
            if (s.distance(px, py - up) < reachR2) {
                plan.clearUp = up;
                break;
            }
        }
    }
    if (!aimed && !way.empty()) {
        aimX = cx(way.back() % cols), aimY = cy(way.back() / cols);
        if (std::hypot(aimX - px, aimY - py) < 1) aimY = py - kAimAhead;
    }
    if (!way.empty()) plan.targetX = cx(way.back() % cols);
    lastTarget_ = plan.targetX;

    // The push: toward the velocity that follows the way at cruising speed. He is never
    // pushed down unless the way leads down, and never held back at all where the way climbs
    // straight or while a boost carries him.
    double dx = aimX - px, dy = aimY - py, len = std::hypot(dx, dy);
    if (len < 1) dx = 0, dy = -1, len = 1;
    double ux = dx / len * kCruise - v.x, uy = dy / len * kCruise - v.y;
    if (dy < 0) uy = std::min(uy, 0.0);
    if (dy / len < -kUpright || player::squire(squire).wr_boosting) uy = std::min(uy, -kLift);
    double ul = std::hypot(ux, uy);
    if (ul < 1) ux = dx / len, uy = dy / len, ul = 1;
    plan.pushX = ux / ul, plan.pushY = uy / ul;

    auto& hz = player::squire(squire).hazards;
    plan.hurt = hz.under_effect;
    return plan;
}

}  // namespace game
