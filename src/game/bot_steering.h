#pragma once
// The bot's eyes: each time it is asked, it reads the tower above the squire (the bodies that
// would stop him with their rotated outlines and what breaks them, the hazards that hurt or
// slow him, the pickups worth a detour) and chooses the way up: a column of the shaft to steer
// for, whether wood on that way needs a swipe boost, and whether the way is clear enough for a
// boost that only gains height. It reads the world and never changes it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class World;
class GameObject;

class Steering {
  public:
    // The choice of one look.
    struct Plan {
        // Where the held finger should push him: a unit vector in world points (y down).
        double pushX = 0, pushY = -1;
        // The column of the shaft he steers for.
        double targetX = 320;
        // Points along the way to the first wooden barrier that stands on it, or < 0 for none,
        // and where on the way he meets it.
        double woodAhead = -1, woodX = 0, woodY = 0;
        // Points straight above him free of every body a boost does not break.
        double clearUp = 0;
        // He is slowed or hurt by a hazard right now.
        bool hurt = false;
    };

    // The shaft's walls in world points.
    static constexpr double kShaftLeft = -170, kShaftRight = 800;

    // `bounded` false: its searches open every cell a way reaches, and it measures how near
    // every cell of the grid lies to each outline, as a check that the bounds its searches keep
    // to and the cells it leaves unmeasured change no choice.
    explicit Steering(bool bounded = true) : bounded_(bounded) {}

    // Looks at the tower around the squire. canBreakWood tells whether a swipe boost can be
    // paid for now, so that wood counts as a way through.
    Plan look(World& w, GameObject& squire, bool canBreakWood);

    // Unbounded looks also work out what is still to come from each cell by plainly searching
    // every way, and keep how far (relative to it) the bound their searches would have kept to
    // ever lay from it.
    double toTopOff() const { return toTopOff_; }

  private:
    // A rounded convex outline in world points: a polygon (or a point or a segment) grown by r.
    struct Shape {
        static constexpr int kMaxVertices = 8;
        enum Kind { Solid, Hazard, Pickup } kind = Solid;
        double material = 99;  // solids: the break value that breaks it
        // Hazards: the cost of entering it and of each cell of the way inside it; pickups:
        // what taking it is worth.
        double entry = 0, inside = 0, worth = 0;
        double margin = 0;  // hazards and pickups: how near counts as meeting it
        double r = 0;
        int n = 0;
        double vx[kMaxVertices] = {}, vy[kMaxVertices] = {};
        // Each edge from a vertex to the next, and its length squared, once it is closed.
        double ex[kMaxVertices] = {}, ey[kMaxVertices] = {}, len2[kMaxVertices] = {};
        double minX = 0, minY = 0, maxX = 0, maxY = 0;  // the bounds, r included

        void add(double x, double y);
        // Takes the bounds once the outline is complete.
        void close();
        // Distance from a point to the outline, 0 inside.
        double distance(double x, double y) const;
        // The least and most x of the outline (without r) between two heights; x0 > x1 when
        // none of it lies there.
        void across(double y0, double y1, double& x0, double& x1) const;
    };
    // The bodies, hazards and pickups within the look's reach.
    void gather(World& w, GameObject& squire, double reach);
    // The cheapest ways over the grid from one cell (dist_ and from_); returns the cell of the
    // top row, or the nearest to it, that ends the best of them. Only the cells whose ways
    // cost less than the best one's plus the slack are settled, and of the slack only what the
    // `wanted` cells marked in want_ need. With `dearest`, -1 as soon as it is certain that the
    // best way costs at least that much.
    // Its best score is known to be at most `most`; it opens only the cells from which a way
    // may still score better (by toTop_), or, with `via`, where the cost so far plus via[cell]
    // is at most 0.
    int search(int start, double slack, int wanted, double dearest, double most,
               const double* via = nullptr);
    // The search's open cells, taken cheapest first (ties by cell number): buckets of whole
    // points of cost, each sorted when its turn comes.
    void open(double d, int i);
    void openAside(double d, int i);  // beyond the buckets, or before the one in turn
    bool nextOpen(std::pair<double, int>& item);
    // Adds a shape made from a fixture or a line.
    void keep(Shape& s, double top, double bottom);

    // The grid of the last look.
    int cols_ = 0, rows_ = 0;
    double left_ = 0, gridTop_ = 0;
    std::vector<double> inside_, dist_;  // what the hazards a cell lies inside add
    std::vector<char> want_;
    std::vector<int> from_, startFrom_;
    std::vector<int> reached_;  // the cells whose costs the last search set
    // Per cell: the least that a way from it still pays to where it stops, shortfall included
    // (toTop_); and how much less than what a way by a pickup may cost to pay for it it costs at
    // least from the cell to the pickup (viaBound_).
    std::vector<double> toTop_, viaBound_;
    std::vector<int> fixes_;     // boundToTop's cells made cheaper, in turn
    std::vector<char> queued_;   // and whether each is still to be taken
    std::vector<double> upWay_;  // wayUp's costs of the ways from its cell
    double leastStep_[5] = {};   // the least each kind of step costs anywhere on the grid
    // What a way pays at least per row climbed and per column crossed, two ways of counting,
    // for ways that climb and for those that do not.
    std::array<std::pair<double, double>, 2> climbing_{}, level_{};
    // What a way pays for entering each cell, gathered once a look for its searches, each kind
    // in an array of its own so that the steps of a row are summed side by side: near bodies and
    // inside hazards (cost_), entering a hazard (entry_), a body in the way (block_, kBlocked or
    // 0) and wood in the way (wood_, 1 or 0); plain_ where none of them adds anything.
    std::vector<double> cost_, entry_, block_, wood_;
    std::vector<char> plain_;
    std::vector<int> marked_;  // the cells of the last look that something adds to
    // What a step of a way costs from one cell into the next (the step's plain cost and the
    // least the cell's own costs may bring it down to); how good a way that costs d to cell i
    // is (the less the better).
    double stepCost(int from, int to, double base, double floor) const;
    // Calls fn(i, cost) for each cell i a step leads from into cell j (none from the top row),
    // with what that step costs.
    template <typename Fn>
    void eachStepInto(int j, Fn&& fn) const;
    // For n steps of one kind side by side, from the cells from.. into to..: lowers each
    // least[k] to what the step costs plus then[k].
    void lowerBySteps(int from, int to, int n, double base, double floor, double* least,
                      const double* then);
    // The costs of n steps of one kind side by side, from the cells from.. into to.., into out.
    void stepCosts(int from, int to, int n, double base, double floor, double* out) const;
    std::vector<double> rowSteps_, sideSteps_;  // a row's costs of its steps up and along
    double scoreOf(double d, int i) const;
    double scoreOf(double d, int r, int c) const;
    // The score of a way from a cell that follows the bounds, a bound on the search's best.
    double wayUp(int start);
    // The same within columns lo to hi, and only up to row `top` (upWay_; a bound when `top` is
    // the top row).
    double wayUp(int start, int lo, int hi, int top);
    // The same for a way that steps each time where the bounds point, when it gets there.
    double wayOn(int start) const;
    // From cell i, the step up or aside whose cost and what is left after it (`left` of the
    // cell it comes to) look least: that cell (-1 for none), the step's cost, and that sum.
    struct Greedy {
        int next = -1;
        double step = 0, look = 1e300;
    };
    template <class Left>
    Greedy cheapestStep(int i, const Left& left) const;
    // What a way from `from` to `to` costs at least (what boundVia counts), and what the way
    // costs that steps each time where that looks least, when it gets there (a bound on the
    // cheapest).
    double leastTo(int from, int to) const;
    double wayTo(int from, int to) const;
    // Sets viaBound_ to the least, over the pickups' cells and caps given, of what a way from
    // each cell to the pickup costs at least, less its cap.
    void boundVia(const std::vector<std::pair<int, double>>& caps);
    // What is still to come from each cell, and the least each kind of step costs.
    void boundToTop();
    void checkToTop();
    double toTopOff_ = 0;
    struct Opened {
        double d;
        int i, next;  // the next cell of its bucket, -1 at the end
    };
    std::vector<int> bucketHead_, touched_;
    std::vector<Opened> pool_;
    std::vector<std::pair<double, int>> turn_, far_;  // the bucket in turn; beyond the buckets
    size_t turnAt_ = 0;
    int nextBucket_ = 0, lastBucket_ = -1;
    double woodCost_ = 0;  // what breaking through wood costs a way

    std::vector<Shape> shapes_;
    double radius_ = 32;
    double lastTarget_ = 320;  // the column the last look chose
    bool bounded_ = true;
};

}  // namespace game
