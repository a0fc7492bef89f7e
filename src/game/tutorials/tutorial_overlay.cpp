#include "game/tutorials/tutorial_overlay.h"

#include "common/translations.h"
#include "engine/log.h"
#include "game/behavior/player_hud.h"
#include "game/game_object.h"

namespace game::tutorials {

void TapCycle::update(double dt) {
    t += dt;
    auto show = [this](bool fingerUp) {
        if (finger) finger->isVisible = fingerUp;
        if (pressed) pressed->isVisible = !fingerUp;
    };
    auto scale = [this](double xs) {
        if (!finger) return;
        finger->xScale = xs;
        finger->yScale = -xs;
    };
    if (t < 500) {
        show(true);
        scale(-(1 + amplitude) + amplitude * t / 500);
    } else if (t < 750) {
        show(false);
    } else if (t < 1250) {
        show(true);
        scale(-1 - amplitude * (t - 750) / 500);
    } else {
        t = 0;  // the fingers stay as they are until the next update
    }
}

namespace {

class WeaponUseHint : public TutorialOverlay {
  public:
    void init(World* w, GameObject* squire, engine::Group& group) override {
        game_ = w;
        player_ = squire;
        tap_ = {.amplitude = 0.2};
        const engine::GroupPtr holder = squire ? player::hud(*squire).weapon_ui : nullptr;
        if (!holder) {
            engine::console("weapon hint: the squire has no weapon holder");
            return;
        }
        double x = holder->x, y = holder->y, width = holder->width(), height = holder->height();
        bool english = translations::table().language() == "en";
        auto label = engine::newImage(
            &group, english ? "art/tutorials/tut_tap.png" : "art/tutorials/chinese/tut_tap.png");
        label->setReferencePoint(engine::ReferencePoint::BottomLeft);
        label->x = x - 30;
        label->y = y - height / 2;
        auto finger = [&](const char* path) {
            auto f = engine::newImage(&group, path);
            f->rotation = -170;
            f->x = x + 0.25 * width;
            f->y = y;
            f->xScale = -1;
            return f;
        };
        tap_.finger = finger("art/tutorials/tut_finger.png");
        tap_.pressed = finger("art/tutorials/tut_finger_active.png");
        tap_.pressed->isVisible = false;
    }
    void update(double dt) override { tap_.update(dt); }

  private:
    TapCycle tap_;
};

}  // namespace

std::unique_ptr<TutorialOverlay> newWeaponUseHint() {
    return std::make_unique<WeaponUseHint>();
}

}  // namespace game::tutorials
