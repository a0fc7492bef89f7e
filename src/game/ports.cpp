/*
 * Keeps one process-wide audio port, physics port and translator; the ports start as quiet ones,
 * and passing null to a setter brings the quiet one back.
 */
#include "game/ports.h"

namespace game {

namespace {
AudioPort quietAudio;
PhysicsPort quietPhysics;
AudioPort* audioPort = &quietAudio;
PhysicsPort* physicsPort = &quietPhysics;
// Built on first use, so even a call made during static initialisation finds a constructed, empty
// function.
std::function<std::string(const std::string&)>& translator() {
    static std::function<std::string(const std::string&)> fn;
    return fn;
}
}  // namespace

AudioPort& audio() {
    return *audioPort;
}
void setAudio(AudioPort* port) {
    audioPort = port ? port : &quietAudio;
}
PhysicsPort& physics() {
    return *physicsPort;
}
void setPhysics(PhysicsPort* port) {
    physicsPort = port ? port : &quietPhysics;
}
std::string translate(const std::string& key) {
    return translator() ? translator()(key) : key;
}
void setTranslator(std::function<std::string(const std::string&)> fn) {
    translator() = std::move(fn);
}

}  // namespace game
