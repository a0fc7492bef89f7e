/*
 * Draws the alert panel and the activity spinner as two independent groups in one layer. showAlert
 * measures its texts first and sizes the panel around them. A button only reports its number to
 * native(); the panel stays until hideAlert names the same alert, another alert replaces it or
 * this object goes.
 */
#include "engine/services/alert_modal.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/services/overlay_parts.h"

namespace engine {

namespace {
constexpr double kPanelWidth = 520;
constexpr double kButtonHeight = 64;
}  // namespace

AlertModal::AlertModal(Runtime& rt, Group& layer) : rt_(rt), layer_(layer) {}

AlertModal::~AlertModal() {
    if (modal_) modal_->removeSelf();
    if (spinner_) spinner_->removeSelf();
}

void AlertModal::showAlert(const Alert& alert) {
    if (modal_) modal_->removeSelf();
    alertId_ = alert.id;
    modal_ = newGroup(&layer_);
    modal_->name = "alert";
    // The cover swallows touches: the game under an alert does not react.
    overlay::addCover(*modal_, rt_, Color::rgb(0, 0, 0, 150));

    // Both labels start at 0, 0 because their measured heights decide the panel's size; they are
    // placed once that is known.
    auto title = overlay::addLabel(*modal_, alert.title, 0, 0, 32, true, kPanelWidth - 60);
    auto message = overlay::addLabel(*modal_, alert.message, 0, 0, 24, false, kPanelWidth - 60);
    // With a title 40 high and a message 60 high this gives 40 + 40 + 20 + 60 + 30 + 64 + 30 =
    // 284.
    const double height = 40 + title->height() + 20 + message->height() + 30 + kButtonHeight + 30;
    const double cx = rt_.contentCenterX();
    const double top = rt_.contentCenterY() - height / 2;
    auto panel = newRect(modal_.get(), cx - kPanelWidth / 2, top, kPanelWidth, height);
    panel->setFillColor(Color::rgb(30, 32, 48));
    panel->strokeWidth = 3;
    panel->setStrokeColor(Color::rgb(200, 200, 220));
    // The panel was added after the labels and would cover them.
    title->toFront();
    message->toFront();
    title->x = message->x = cx;
    title->y = top + 40 + title->height() / 2;
    message->y = top + 40 + title->height() + 20 + message->height() / 2;

    const int n = static_cast<int>(alert.buttons.size());
    const double gap = 16;
    // Two buttons get (460 - 16) / 2 = 222 each, centred 119 left and right of cx. The max avoids
    // a division by zero when there are no buttons.
    const double w = (kPanelWidth - 60 - gap * (n - 1)) / std::max(n, 1);
    const double y = top + height - 30 - kButtonHeight / 2;
    for (int i = 0; i < n; ++i) {
        const double x = cx - (kPanelWidth - 60) / 2 + w / 2 + i * (w + gap);
        // Answers count buttons from 1, the loop from 0.
        overlay::addButton(*modal_, alert.buttons[i], x, y, w, kButtonHeight,
                           [index = i + 1] { native().answerAlert(index); });
    }
}

void AlertModal::hideAlert(int alertId) {
    // A late request to hide an earlier alert must not close the one that replaced it.
    if (!modal_ || alertId != alertId_) return;
    modal_->removeSelf();
    modal_.reset();
}

void AlertModal::setActivityIndicator(bool visible) {
    if (!visible) {
        if (spinner_) spinner_->removeSelf();
        spinner_.reset();
        return;
    }
    if (spinner_) return;
    spinner_ = newGroup(&layer_);
    spinner_->name = "activityIndicator";
    spinner_->x = rt_.contentCenterX();
    spinner_->y = rt_.contentCenterY();
    auto back = newRect(spinner_.get(), -50, -50, 100, 100);
    back->setFillColor(Color::rgb(0, 0, 0, 160));
    for (int i = 0; i < 8; ++i) {
        auto spoke = newRect(spinner_.get(), -4, -36, 8, 20);
        // The spoke spans y -36 to -16, so its middle is at -26 and the spinner's centre lies 26
        // below that.
        spoke->setReferencePoint(0, 26);  // turn about the spinner's centre
        spoke->x = 0;
        spoke->y = 0;
        spoke->rotation = i * 45;
        spoke->alpha = 0.3 + 0.7 * i / 7;
    }
}

void AlertModal::update(uint64_t now) {
    if (!spinner_) return;
    // One step of the eight spokes every 80 ms, as a phone's spinner ticks.
    const double step = static_cast<double>((now / 80) % 8) * 45;
    // Child 0 is the backing square, so the spokes start at 1. At now = 200 the step is 200 / 80 =
    // 2, which is 90 degrees.
    for (int i = 1; i < spinner_->numChildren(); ++i) {
        spinner_->child(i)->rotation = step + (i - 1) * 45;
    }
}

}  // namespace engine
