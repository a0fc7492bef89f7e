#pragma once
// Changes to an object's physics body that the behaviours make when something breaks, falls or
// fades; the record's copy on the object follows them. An object without a body only changes
// its record.
#include <string>

namespace game {
class GameObject;
}

namespace game::bodies {

void setSensor(GameObject& obj, bool on);
// "static", "dynamic" or "kinematic".
void setBodyType(GameObject& obj, const std::string& type);
void setGravityScale(GameObject& obj, double scale);
void setBodyActive(GameObject& obj, bool on);

}  // namespace game::bodies
