// The cut-out animator: frame stepping, end of a run, posing, tints, offsets, and animations
// their owners have let go of.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/runtime_fixture.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "game/animator.h"

namespace {

using game::Animation;
using game::PartSource;
using game::Timeline;
using game::TimelinePart;
namespace animator = game::animator;

constexpr const char* kPlank = "art/platforms/wood_1.png";        // 200 x 40
constexpr const char* kChunk = "art/platforms/wood_crumble.png";  // 50 x 40

TimelinePart pose(const std::string& name, double x, double y = 0, double rot = 0) {
    TimelinePart p;
    p.name = name;
    p.x = x;
    p.y = y;
    p.rot = rot;
    return p;
}

// Frame k poses part "a" at x = 10 k.
Timeline framesOfA(int n) {
    Timeline t;
    for (int k = 1; k <= n; ++k) t.push_back({pose("a", 10.0 * k)});
    return t;
}

class AnimatorTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    }
    void TearDown() override {
        animator::cleanUp();
        RuntimeTest::TearDown();
    }
    game::AnimationPtr make(const Timeline& t, bool loop = true,
                            std::optional<game::PartOffsetMap> offsets = std::nullopt) {
        auto a = animator::createAnimation(t, {{"a", PartSource::image(kChunk)}}, loop,
                                           std::move(offsets));
        rt->stage().insert(a->group);
        return a;
    }
};

TEST_F(AnimatorTest, StepsOneFrameWhenMoreThan33MsHaveGathered) {
    struct Case {
        std::vector<double> steps;
        double timeScale;
        int frame;
        double cume;
    };
    const Case cases[] = {
        {{50}, 1, 2, 0},            // one frame, the other 17 ms dropped
        {{50, 50}, 1, 3, 0},        // never more than one a step
        {{33}, 1, 1, 33},           // 33 is not more than 33
        {{16.67, 16.67}, 1, 2, 0},  // two display frames make one
        {{17}, 2, 2, 0},            // time scale speeds it up
        {{100}, 0, 1, 0},           // time scale 0 holds it
    };
    for (const Case& c : cases) {
        auto a = make(framesOfA(5));
        a->timeScale(c.timeScale);
        a->play();
        for (double dt : c.steps) animator::update(dt);
        EXPECT_EQ(a->frame, c.frame) << c.steps.size() << " steps of " << c.steps[0];
        EXPECT_NEAR(a->frame_cume, c.cume, 1e-9);
        EXPECT_DOUBLE_EQ(a->imgs["a"]->x, 10.0 * c.frame);
    }
}

TEST_F(AnimatorTest, RunThatDoesNotLoopEndsOnceAndShowsFrameOne) {
    auto a = make(framesOfA(2), false);
    int ends = 0;
    a->listener.onEnd = [&](Animation& anim) {
        ++ends;
        EXPECT_EQ(&anim, a.get());
    };
    a->play();
    animator::update(50);
    EXPECT_EQ(a->frame, 2);
    EXPECT_EQ(ends, 0);
    animator::update(50);  // would reach frame 3
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(a->frame, 1);
    EXPECT_FALSE(a->playing);
    EXPECT_DOUBLE_EQ(a->imgs["a"]->x, 10);
    for (int i = 0; i < 5; ++i) animator::update(50);
    EXPECT_EQ(ends, 1);

    // A looping run goes round without telling anyone.
    auto l = make(framesOfA(2), true);
    l->listener.onEnd = [&](Animation&) { ++ends; };
    l->play();
    for (int i = 0; i < 5; ++i) animator::update(50);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(l->playing);
}

TEST_F(AnimatorTest, SkipsHiddenRemovedAndDroppedAnimations) {
    auto hidden = make(framesOfA(3));
    auto removed = make(framesOfA(3));
    auto dropped = make(framesOfA(2), false);
    for (auto* a : {hidden.get(), removed.get(), dropped.get()}) a->play();
    bool endCalled = false;
    dropped->listener.onEnd = [&](Animation&) { endCalled = true; };
    hidden->group->isVisible = false;
    removed->group->removeSelf();
    dropped.reset();  // its owner let go; the parts are gone from the display
    EXPECT_EQ(animator::liveCount(), 2);
    for (int i = 0; i < 4; ++i) animator::update(50);
    EXPECT_FALSE(endCalled);
    EXPECT_EQ(hidden->frame, 1);
    EXPECT_EQ(removed->frame, 1);
    hidden->group->isVisible = true;
    animator::update(50);
    EXPECT_EQ(hidden->frame, 2);
}

TEST_F(AnimatorTest, EndListenerMayDropItsOwnAnimationAndBuildAnother) {
    auto a = make(framesOfA(1), false);
    game::AnimationPtr next;
    a->listener.onEnd = [&](Animation&) {
        a.reset();
        next = make(framesOfA(2));
    };
    a->play();
    animator::update(50);
    ASSERT_TRUE(next);
    EXPECT_FALSE(a);
    next->play();
    animator::update(50);
    EXPECT_EQ(next->frame, 2);
}

TEST_F(AnimatorTest, PosesInListOrderAndKeepsUnlistedParts) {
    Timeline t = {{pose("a", 1), pose("b", 2)}, {pose("b", 3), pose("a", 4)}, {pose("a", 5)}};
    auto anim = animator::createAnimation(t,
                                          {{"a", PartSource::image(kChunk)},
                                           {"b", PartSource::image(kPlank)},
                                           {"c", PartSource::image(kChunk)}},
                                          true);
    auto& kids = anim->children->children();
    auto a = anim->imgs["a"], b = anim->imgs["b"], c = anim->imgs["c"];
    EXPECT_EQ(kids.back(), b);   // frame 1: a behind b
    EXPECT_FALSE(c->isVisible);  // never posed
    // Centred on the union of the parts as made: the widest is 200, the tallest 40.
    EXPECT_DOUBLE_EQ(anim->children->x, -100);
    EXPECT_DOUBLE_EQ(anim->children->y, -20);
    EXPECT_EQ(a->referencePoint(), engine::ReferencePoint::TopLeft);

    EXPECT_EQ(anim->currentFrame(2), 2);
    EXPECT_DOUBLE_EQ(a->x, 1);  // not re-posed
    anim->updateImgs();
    EXPECT_EQ(kids.back(), a);
    EXPECT_DOUBLE_EQ(a->x, 4);
    anim->currentFrame(3);
    anim->updateImgs();
    EXPECT_DOUBLE_EQ(b->x, 3);  // not listed in frame 3: keeps its pose
    EXPECT_TRUE(b->isVisible);
    anim->reset();
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(a->x, 5);  // reset does not pose
}

TEST_F(AnimatorTest, TintsColourShownPartsAndOffsetsAddOnTop) {
    TimelinePart grey = pose("a", 0);
    grey.tintRed = grey.tintGreen = grey.tintBlue = 0.5;
    TimelinePart bright = grey;
    bright.offsetRed = 40, bright.offsetGreen = 20, bright.offsetBlue = 10;
    TimelinePart plain = pose("a", 0);

    // A tint without offsets leaves a part that is still hidden alone.
    auto anim = make({{grey}, {grey}, {bright}, {plain}});
    auto& part = *anim->imgs["a"];
    EXPECT_EQ(part.fillColor(), engine::Color::rgb(255, 255, 255));
    anim->currentFrame(2);
    anim->updateImgs();  // shown now
    EXPECT_EQ(part.fillColor(), engine::Color::rgb(127.5, 127.5, 127.5));
    EXPECT_FALSE(part.hasColorOffset());
    anim->currentFrame(3);
    anim->updateImgs();
    EXPECT_EQ(part.fillColor(), engine::Color::rgb(127.5, 127.5, 127.5));
    EXPECT_EQ(part.colorOffset, (engine::Color{40, 20, 10, 0}));
    anim->currentFrame(4);
    anim->updateImgs();  // a pose without tints sets no colour
    EXPECT_EQ(part.colorOffset, (engine::Color{40, 20, 10, 0}));

    // With offsets even a hidden part takes the colour; tints above 1 are capped.
    TimelinePart over = bright;
    over.tintRed = over.tintGreen = over.tintBlue = 1.2;
    auto other = make({{over}});
    EXPECT_EQ(other->imgs["a"]->fillColor(), engine::Color::rgb(255, 255, 255));
    EXPECT_TRUE(other->imgs["a"]->hasColorOffset());
}

TEST_F(AnimatorTest, PartOffsetsFollowTheCosineOfTheRotation) {
    auto anim = make({{pose("a", 100, 200, 60)}, {pose("a", 100, 200, 0)}}, true,
                     game::PartOffsetMap{{"a", {10, -4}}});
    EXPECT_NEAR(anim->imgs["a"]->x, 105, 1e-9);
    EXPECT_NEAR(anim->imgs["a"]->y, 198, 1e-9);
    anim->currentFrame(2);
    anim->updateImgs();
    EXPECT_NEAR(anim->imgs["a"]->x, 110, 1e-9);
    EXPECT_NEAR(anim->imgs["a"]->y, 196, 1e-9);
}

TEST_F(AnimatorTest, MissingImagesAndUnknownPartsAreReportedAndPlayGoesOn) {
    int before = engine::consoleLineCount();
    Timeline t = {{pose("gone", 5), pose("stranger", 1)}, {pose("gone", 6), pose("stranger", 2)}};
    auto anim = animator::createAnimation(
        t, {{"gone", PartSource::image("art/no/such.png")}, {"none", PartSource::empty()}}, true);
    EXPECT_EQ(anim->imgs["gone"]->kind(), engine::Kind::Group);
    EXPECT_EQ(anim->imgs["none"]->kind(), engine::Kind::Group);
    rt->stage().insert(anim->group);
    anim->play();
    animator::update(50);
    EXPECT_EQ(anim->frame, 2);
    EXPECT_DOUBLE_EQ(anim->imgs["gone"]->x, 6);
    // The missing image (the display's line and the animator's), the empty part and the
    // unknown part (once, not every frame).
    EXPECT_EQ(engine::consoleLineCount() - before, 4);
}

TEST_F(AnimatorTest, SpritePartsPlayAdditivelyOverTheirImage) {
    nlohmann::json src = {
        {"img", kChunk},
        {"sprite",
         {{"src", "art/player/push"}, {"offset", {{"x", 4}}}, {"xScale", 0.5}, {"yScale", 2}}}};
    auto anim =
        animator::createAnimation({{pose("p", 0)}}, {{"p", PartSource::fromJson(src, "p")}}, true);
    auto& part = static_cast<engine::Group&>(*anim->imgs["p"]);
    ASSERT_EQ(part.numChildren(), 2);
    EXPECT_EQ(part.child(0)->kind(), engine::Kind::Image);
    auto* sprite = dynamic_cast<engine::Sprite*>(part.child(1).get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_EQ(sprite->blendMode, engine::BlendMode::Add);
    EXPECT_DOUBLE_EQ(sprite->rotation, 90);
    EXPECT_DOUBLE_EQ(sprite->x, 4);
    EXPECT_DOUBLE_EQ(sprite->y, 0);
    EXPECT_DOUBLE_EQ(sprite->xScale, 0.5);

    anim->blendMode(engine::BlendMode::Add);
    anim->fillColor(10, 20, 30, 128);
    EXPECT_EQ(part.child(0)->blendMode, engine::BlendMode::Add);
    EXPECT_EQ(part.child(0)->fillColor(), engine::Color::rgb(10, 20, 30, 128));
}

TEST(TimelineTest, ReadsPosesAndDropsMalformedOnes) {
    auto j = nlohmann::json::parse(R"([
        [{"name": "Head", "x": 1, "y": 2, "rot": 3, "alpha": 0.5, "xScale": 2, "yScale": 3,
          "tintRed": 0.9, "tintGreen": 0.9, "tintBlue": 0.9}],
        [],
        [{"x": 4}, 7, {"name": "Body", "offsetRed": 12}]
    ])");
    int before = engine::consoleLineCount();
    Timeline t = game::parseTimeline(j, "test");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0][0].name, "Head");
    EXPECT_DOUBLE_EQ(t[0][0].alpha, 0.5);
    EXPECT_EQ(t[0][0].tintBlue, 0.9);
    EXPECT_FALSE(t[0][0].offsetRed);
    EXPECT_TRUE(t[1].empty());
    ASSERT_EQ(t[2].size(), 1u);
    EXPECT_EQ(t[2][0].offsetRed, 12);
    EXPECT_DOUBLE_EQ(t[2][0].xScale, 1);
    EXPECT_EQ(engine::consoleLineCount() - before, 1);
    EXPECT_TRUE(game::parseTimeline(nlohmann::json::object()).empty());
}

}  // namespace
