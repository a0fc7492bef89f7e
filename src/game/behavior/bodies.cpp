/*
 * Each setter writes its value to the object's data first and then, if bodyOf finds one, to the
 * body under the same key, so record and body agree on one property name.
 */
#include "game/behavior/bodies.h"

#include "game/engine_physics.h"
#include "game/game_object.h"

namespace game::bodies {

namespace {

void set(GameObject& obj, const char* key, const nlohmann::json& value) {
    obj.data[key] = value;
    if (auto* body = bodyOf(obj)) body->setProperty(key, value);
}

}  // namespace

void setSensor(GameObject& obj, bool on) {
    set(obj, "isSensor", on);
}
void setBodyType(GameObject& obj, const std::string& type) {
    set(obj, "bodyType", type);
}
void setGravityScale(GameObject& obj, double scale) {
    set(obj, "gravityScale", scale);
}
void setBodyActive(GameObject& obj, bool on) {
    set(obj, "isBodyActive", on);
}

}  // namespace game::bodies
