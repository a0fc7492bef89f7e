#pragma once
// The desktop's native alert and activity indicator, drawn in the game: a dimmed screen with a
// panel of title, message and buttons; a button's tap answers the alert, whose listener then
// hears it on the next frame.
#include "engine/display.h"
#include "engine/services/native.h"

namespace engine {

class Runtime;

class AlertModal : public NativePresenter {
  public:
    AlertModal(Runtime& rt, Group& layer);
    ~AlertModal() override;

    void showAlert(const Alert& alert) override;
    void hideAlert(int alertId) override;
    void setActivityIndicator(bool visible) override;
    // Turns the spinner; called every frame.
    void update(uint64_t now);

  private:
    Runtime& rt_;
    Group& layer_;
    GroupPtr modal_;
    int alertId_ = 0;
    GroupPtr spinner_;
};

}  // namespace engine
