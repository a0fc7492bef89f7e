// Sprites on the frame clock, and the committed sprite-sheet descriptors played through them.
#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <filesystem>

#include "config.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/runtime_fixture.h"
#include "engine/sprite.h"
#include "engine/sprite_descriptor.h"
#include "engine/texture_memory.h"

using namespace engine;

namespace {

class SpriteTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    }
    // A sheet of n frames over a real atlas (the pictures do not matter for timing).
    static SheetPtr sheet(int n) {
        std::vector<SpriteFrame> frames(n);
        for (auto& f : frames) f = {"f", {0, 0, 8, 8}, 0, 0, 8, 8, false};
        return std::make_shared<SpriteSheet>("art/obstacles/crossbow_pipe_sprite_sheet.png",
                                             frames);
    }
    // Counts a sprite's events by phase.
    struct Events {
        int next = 0, loop = 0, end = 0;
        void listen(Sprite& s) {
            s.addEventListener([this](const SpriteEvent& e) {
                std::string p = e.phase;
                (p == "next" ? next : p == "loop" ? loop : end)++;
            });
        }
    };
};

TEST_F(SpriteTest, TimingTable) {
    // A six-frame sequence lasts 200 ms a pass (33.33 ms a frame). The virtual clock runs
    // 17, 34, 50, 67, 84, 100, ... ms.
    struct Case {
        const char* what;
        int loopCount;
        double timeScale;
        uint64_t pauseAt, resumeAt;  // 0: no pause
        uint64_t at;
        int frame, loops, ends;
        bool playing;
    };
    const Case cases[] = {
        {"first frame at once", 0, 1, 0, 0, 0, 1, 0, 0, true},
        {"still the first frame at 17 ms", 0, 1, 0, 0, 17, 1, 0, 0, true},
        {"second frame from 33.33 ms", 0, 1, 0, 0, 34, 2, 0, 0, true},
        {"last frame before the pass ends", 0, 1, 0, 0, 184, 6, 0, 0, true},
        {"a looping pass starts again at 200 ms", 0, 1, 0, 0, 200, 1, 1, 0, true},
        {"two loops by 400 ms", 0, 1, 0, 0, 417, 1, 2, 0, true},
        {"one pass ends on its last frame", 1, 1, 0, 0, 200, 6, 0, 1, false},
        {"and stays there", 1, 1, 0, 0, 500, 6, 0, 1, false},
        {"two passes: a loop, then the end", 2, 1, 0, 0, 400, 6, 1, 1, false},
        {"double speed", 0, 2, 0, 0, 84, 6, 0, 0, true},
        {"double speed loops at 100 ms", 0, 2, 0, 0, 100, 1, 1, 0, true},
        {"half speed", 0, 0.5, 0, 0, 67, 2, 0, 0, true},
        {"half speed, not yet", 0, 0.5, 0, 0, 50, 1, 0, 0, true},
        {"paused time does not count", 0, 1, 50, 150, 184, 3, 0, 0, true},
        {"paused, it stands", 0, 1, 50, 0, 300, 2, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt = std::make_unique<Runtime>(Runtime::headlessOptions(config::content()));
        auto set = std::make_shared<SpriteSet>(sheet(6), 1, 6);
        set->add("run", 1, 6, 0, c.loopCount);
        auto s = newSprite(&rt->stage(), set);
        Events ev;
        ev.listen(*s);
        s->setTimeScale(c.timeScale);
        s->play("run");
        if (c.pauseAt) {
            until(c.pauseAt);
            s->pause();
            if (c.resumeAt) {
                until(c.resumeAt);
                s->play();
            }
        }
        until(c.at);
        EXPECT_EQ(s->currentFrame(), c.frame);
        EXPECT_EQ(ev.loop, c.loops);
        EXPECT_EQ(ev.end, c.ends);
        EXPECT_EQ(s->isPlaying(), c.playing);
    }
}

TEST_F(SpriteTest, EventsReportEveryFrameAndStopWithTheSprite) {
    auto set = std::make_shared<SpriteSet>(sheet(6), 1, 6);
    set->add("run", 1, 6);
    auto s = newSprite(&rt->stage(), set);
    Events ev;
    ev.listen(*s);
    s->play("run");
    until(200);
    EXPECT_EQ(ev.next, 5);  // frames 2 to 6; the return to frame 1 is the loop
    EXPECT_EQ(ev.loop, 1);
    s->removeSelf();
    until(600);
    EXPECT_EQ(ev.next, 5);
    EXPECT_EQ(ev.loop, 1);
}

TEST_F(SpriteTest, PlayingByNameRestartsAndPlayingOnResumes) {
    auto set = std::make_shared<SpriteSet>(sheet(10), 1, 10);
    set->add("idle", 1, 4);
    set->add("once", 5, 6, 0, 1);
    auto s = newSprite(&rt->stage(), set);
    EXPECT_EQ(s->sequence(), "idle");  // the first sequence added is the default
    EXPECT_FALSE(s->isPlaying());

    s->play("once");
    until(100);
    EXPECT_EQ(s->currentFrame(), 4);
    s->play("once");  // by name: from its first frame, although it is playing
    EXPECT_EQ(s->currentFrame(), 1);
    until(400);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->currentFrame(), 6);
    s->play();  // an ended sequence played on starts again
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->currentFrame(), 1);
    until(467);
    EXPECT_EQ(s->currentFrame(), 3);
    s->play();  // while playing: nothing changes
    EXPECT_EQ(s->currentFrame(), 3);

    int lines = consoleLineCount();
    s->play("missing");
    EXPECT_EQ(consoleLineCount(), lines + 1);
    EXPECT_EQ(s->sequence(), "once");
    EXPECT_TRUE(s->isPlaying());

    s->setFrame(5);
    EXPECT_EQ(s->currentFrame(), 5);
    until(517);  // a frame's time (33.33 ms) after the jump: the next frame
    EXPECT_EQ(s->currentFrame(), 6);
}

TEST_F(SpriteTest, ListenerCanSwitchSequencesInsideAnEvent) {
    auto set = std::make_shared<SpriteSet>(sheet(10), 1, 10);
    set->add("chomp", 1, 3, 0, 1);
    set->add("idle", 4, 2);
    auto s = newSprite(&rt->stage(), set);
    s->addEventListener([&](const SpriteEvent& e) {
        if (std::string(e.phase) == "end") e.sprite->play("idle");
    });
    s->play("chomp");
    until(100);
    EXPECT_EQ(s->sequence(), "idle");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->currentFrame(), 1);
}

// ---------------------------------------------------------------------------------------------

TEST_F(SpriteTest, DragonChompReachesFrame14AndLoopsOnTime) {
    SpriteFactory factory("art/dragon/dragon_head");
    ASSERT_TRUE(factory.ok());
    auto head = factory.newSprite(&rt->stage());
    uint64_t frame14 = 0, firstLoop = 0;
    head->addEventListener([&](const SpriteEvent& e) {
        if (std::string(e.phase) == "next" && e.sprite->currentFrame() == 14 && !frame14) {
            frame14 = rt->now();
        }
        if (std::string(e.phase) == "loop" && !firstLoop) firstLoop = rt->now();
    });
    head->pause();
    head->play("Dragon_Attack_V2");
    until(1200);
    // 13 x 33.33 = 433.33 ms and 17 x 33.33 = 566.67 ms: the first clock ticks at or after them.
    EXPECT_EQ(frame14, 434u);
    EXPECT_EQ(firstLoop, 567u);
    EXPECT_TRUE(head->isPlaying());
    EXPECT_DOUBLE_EQ(head->width(), 387);
    EXPECT_DOUBLE_EQ(head->height(), 399);
}

TEST_F(SpriteTest, SequencesOfTheCatalogue) {
    struct Case {
        const char* module;
        const char* sequence;
        int startFrame, frameCount;
        double passMs;
        int loopCount;
        bool isDefault;
    };
    const Case cases[] = {
        {"art/obstacles/round_web_sprite_sheet", "Web_default", 18, 1, 33.33, 0, true},
        {"art/obstacles/round_web_sprite_sheet", "Web_active", 1, 17, 566.67, 0, false},
        {"art/obstacles/Mana_Sprite_Sheet", "Mana", 1, 10, 333.33, 0, true},
        {"art/obstacles/Mana_Sprite_Sheet", "Mana_Broken", 11, 1, 33.33, 0, false},
        {"art/obstacles/crossbow_pipe_sprite_sheet", "Crossbow_Pipe_v1", 1, 31, 1033.33, 1, true},
        {"art/player/HUD/mana_sprite/mana_sprite_sheet_bubbles", "Mana_Animation_Bubbles", 1, 15,
         500, 0, true},
        {"art.player.push", "Push_V10", 1, 15, 500, 0, true},  // dots stand for slashes
        {"art/player/shields/Magic Carpet Sprite Sheet/magiccarpet_sprite_sheet", "Magic_Carpet_V1",
         1, 15, 500, 1, true},
        {"art/ui/mainMenu/dragon_smoke_sprite_sheet", "dragon_smoke", 1, 30, 1000, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.sequence);
        SpriteFactory factory(c.module);
        ASSERT_TRUE(factory.ok());
        const SpriteSheetLoad& load = *SpriteSheetDescriptor::find(c.module)->state();
        ASSERT_TRUE(load.setInfo.count(c.sequence));
        const SpriteSequenceInfo& info = load.setInfo.at(c.sequence);
        EXPECT_EQ(info.startFrame, c.startFrame);
        EXPECT_EQ(info.set->startFrame(), c.startFrame);
        EXPECT_EQ(info.set->frameCount(), c.frameCount);
        ASSERT_EQ(info.set->sequences().size(), 1u);
        EXPECT_NEAR(info.set->sequences()[0].durationMs, c.passMs, 0.005);
        EXPECT_EQ(info.set->sequences()[0].loopCount, c.loopCount);
        ASSERT_NE(info.frames, nullptr);
        EXPECT_EQ(int(info.frames->size()), c.frameCount);
        auto s = factory.newSprite();
        EXPECT_EQ(s->sequence() == c.sequence, c.isDefault);
    }
    // The circular web's shapes are keyed by its frame lists, its set info by its sequences.
    SpriteFactory web("art/obstacles/round_web_sprite_sheet");
    const auto& load =
        *SpriteSheetDescriptor::find("art/obstacles/round_web_sprite_sheet")->state();
    EXPECT_TRUE(load.shapes.contains("Round_Web_default"));
    EXPECT_TRUE(load.shapes.contains("Round_Web_active"));
    EXPECT_EQ(load.shapes.size(), 2u);
}

TEST_F(SpriteTest, OncePlayedSheetsEndOnTime) {
    // The smoke: 30 frames once in exactly 1000 ms; the crossbow barrel: 31 frames in 1033.33 ms,
    // ending on the rest picture, and replayed from frame 1 by name.
    SpriteFactory smokeSheet("art/ui/mainMenu/dragon_smoke_sprite_sheet");
    SpriteFactory barrelSheet("art/obstacles/crossbow_pipe_sprite_sheet");
    auto smoke = smokeSheet.newSprite(&rt->stage());
    auto barrel = barrelSheet.newSprite(&rt->stage());
    Events smokeEv, barrelEv;
    smokeEv.listen(*smoke);
    barrelEv.listen(*barrel);
    smoke->play();
    barrel->play("Crossbow_Pipe_v1");
    until(984);
    EXPECT_EQ(smokeEv.end, 0);
    until(1000);
    EXPECT_EQ(smokeEv.end, 1);
    EXPECT_EQ(smoke->currentFrame(), 30);
    EXPECT_EQ(barrelEv.end, 0);
    until(1034);
    EXPECT_EQ(barrelEv.end, 1);
    EXPECT_EQ(barrel->currentFrame(), 31);
    barrel->play("Crossbow_Pipe_v1");
    EXPECT_EQ(barrel->currentFrame(), 1);
    EXPECT_EQ(smokeEv.next, 29);
    EXPECT_EQ(smokeEv.loop, 0);
}

TEST_F(SpriteTest, EveryCommittedDescriptorLoadsCleanly) {
    // Each descriptor's sheet finds its atlas, every frame lies inside it and every sequence
    // gets its set; nothing is reported on the console. The one exception is the full-size
    // circular web, which nothing plays: it names the half-size web's atlas, which its
    // rectangles do not fit, and that is reported.
    int descriptors = 0;
    const auto art = std::filesystem::path(QUILL_SOURCE_DIR) / "art";
    for (const auto& e : std::filesystem::recursive_directory_iterator(art)) {
        if (e.path().extension() != ".json" || e.path().filename() == "manifest.json") continue;
        // Timelines (lists of frames) live beside the descriptors.
        std::ifstream in(e.path());
        if (nlohmann::json::parse(in, nullptr, false).is_array()) continue;
        std::string module = std::filesystem::relative(e.path(), art.parent_path()).string();
        module = module.substr(0, module.size() - 5);
        SCOPED_TRACE(module);
        int lines = consoleLineCount();
        SpriteFactory f(module);
        ASSERT_TRUE(f.ok());
        const SpriteSheetLoad& load = *SpriteSheetDescriptor::find(module)->state();
        EXPECT_TRUE(load.sheet->loaded());
        EXPECT_FALSE(load.order.empty());
        for (const auto& name : load.order) {
            const auto& info = load.setInfo.at(name);
            EXPECT_NEAR(info.set->sequences()[0].durationMs,
                        info.frameCount / info.frameRate * 1000, 1e-9);
        }
        EXPECT_EQ(consoleLineCount(), lines + (module == "art/obstacles/o_round_web_sprite_sheet"));
        ++descriptors;
    }
    EXPECT_EQ(descriptors, 22);
}

TEST_F(SpriteTest, FactoriesShareOneSheetAndSpritesOutliveThem) {
    const std::string module = "art/player/new_fire_sprite_sheet";
    auto* d = SpriteSheetDescriptor::find(module);
    ASSERT_NE(d, nullptr);
    size_t before = textureMemoryUsed();
    auto a = std::make_unique<SpriteFactory>(module);
    SheetPtr sheet = d->state()->sheet;
    auto b = std::make_unique<SpriteFactory>(module);
    EXPECT_EQ(d->state()->sheet, sheet);  // the second factory did not load it again
    size_t atlas = imageBytes(sheet->file());
    EXPECT_GT(atlas, 0u);
    EXPECT_EQ(textureMemoryUsed(), before + atlas);
    sheet.reset();

    auto flame = a->newSprite(&rt->stage());
    a->dispose();
    EXPECT_TRUE(d->loaded());
    b.reset();
    EXPECT_FALSE(d->loaded());
    flame->play();  // still plays and still holds its atlas
    until(100);
    EXPECT_EQ(flame->currentFrame(), 4);
    EXPECT_EQ(textureMemoryUsed(), before + atlas);
    flame->removeSelf();
    flame.reset();
    EXPECT_EQ(textureMemoryUsed(), before);

    int lines = consoleLineCount();
    SpriteFactory missing("art/no/such_sheet");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(consoleLineCount(), lines + 1);
    auto blank = missing.newSprite(&rt->stage());  // a blank sprite, not a crash
    blank->play();
    frames(3);
}

}  // namespace
