/*
 * Builds covers, labels and buttons out of plain display objects attached to the parent passed in.
 * Cover and button listeners return true for every touch phase, whether or not a callback runs,
 * which keeps touches from what lies beneath. A button's parts are laid out around its own origin,
 * so moving the group moves face and label together.
 */
#include "engine/services/overlay_parts.h"

#include "engine/runtime.h"

namespace engine::overlay {

std::shared_ptr<RectObject> addCover(Group& parent, const Runtime& rt, Color color,
                                     std::function<void()> onTap) {
    auto cover = newRect(&parent, rt.screenOriginX(), rt.screenOriginY(), rt.actualContentWidth(),
                         rt.actualContentHeight());
    cover->setFillColor(color);
    cover->name = "cover";
    // Unlike a button, the cover does not check that the touch began on it; an empty onTap simply
    // swallows the touch.
    cover->addTouchListener([onTap = std::move(onTap)](const TouchEvent& e) {
        if (e.phase == TouchPhase::Ended && onTap) onTap();
        return true;
    });
    return cover;
}

std::shared_ptr<TextObject> addLabel(Group& parent, const std::string& text, double x, double y,
                                     double size, bool bold, double wrapWidth) {
    return newText(&parent, text, x, y, bold ? kSystemFontBold : kSystemFont, size, wrapWidth,
                   TextAlign::Center);
}

std::shared_ptr<Group> addButton(Group& parent, const std::string& label, double x, double y,
                                 double w, double h, std::function<void()> onTap) {
    auto button = newGroup(&parent);
    button->name = "button:" + label;
    auto face = newRect(button.get(), -w / 2, -h / 2, w, h);
    face->setFillColor(Color::rgb(60, 70, 110));
    face->strokeWidth = 2;
    face->setStrokeColor(Color::rgb(220, 220, 240));
    addLabel(*button, label, 0, 0, 26, true);
    button->x = x;
    button->y = y;
    // Shared, so that copies of the listener see one flag and the lambda, whose captures are
    // const, can still change it.
    auto pressed = std::make_shared<bool>(false);
    button->addTouchListener([onTap = std::move(onTap), pressed](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) *pressed = true;
        if (e.phase == TouchPhase::Cancelled) *pressed = false;
        // An end without a began is ignored, and the flag is cleared before onTap so that one
        // press runs it once.
        if (e.phase == TouchPhase::Ended && *pressed) {
            *pressed = false;
            if (onTap) onTap();
        }
        return true;
    });
    return button;
}

}  // namespace engine::overlay
