/*
 * Supplies small behaviours that append a line to one shared log when their callbacks run, so that
 * a test can read back what ran, for which object and in what order. registerTestBehaviors enters
 * them in the behaviour table under the module "test", and object data then picks them by type and
 * key, as the spawner's own child record does. The log is a single static that keeps its entries
 * until something empties it.
 */
#include "world_fixture.h"

namespace {

using game::GameObject;

void recInit(GameObject& o) {
    behaviorLog().calls.push_back("init " + o.name);
}
void recUpdate(GameObject& o, double dt) {
    behaviorLog().calls.push_back("update " + o.name);
    behaviorLog().dts.push_back(dt);
}
void recCleanUp(GameObject& o) {
    behaviorLog().calls.push_back("cleanUp " + o.name);
}
void counterInit(GameObject& o) {
    behaviorLog().calls.push_back("count " + o.name);
}
void spawnerInit(GameObject& o) {
    behaviorLog().calls.push_back("spawn " + o.name);
    o.game->initLoadObject(
        {{"name", "child"}, {"start_y", 100}, {"bhvrs", {{{"type", "test"}, {"key", "counter"}}}}});
}
void firstInit(GameObject& o) {
    o.addObjectEventListener("collision", [](GameObject&, const game::PhysicsEvent&) {
        behaviorLog().calls.push_back("first");
    });
}
void secondInit(GameObject& o) {
    o.addObjectEventListener("collision", [](GameObject&, const game::PhysicsEvent&) {
        behaviorLog().calls.push_back("second");
    });
}
void quitterInit(GameObject& o) {
    // The id exists only after addObjectEventListener has returned, so the lambda copies a pointer
    // to a shared cell that is filled afterwards.
    auto id = std::make_shared<game::HandlerId>();
    *id = o.addObjectEventListener("collision", [id](GameObject& self, const game::PhysicsEvent&) {
        behaviorLog().calls.push_back("quitter");
        self.removeObjectEventListener("collision", *id);
    });
}

const game::Behavior recorder{.init = recInit, .update = recUpdate, .cleanUp = recCleanUp};
const game::Behavior counter{.init = counterInit};
const game::Behavior spawner{.init = spawnerInit};
const game::Behavior first{.init = firstInit};
const game::Behavior second{.init = secondInit};
const game::Behavior quitter{.init = quitterInit};

}  // namespace

BehaviorLog& behaviorLog() {
    static BehaviorLog log;
    return log;
}

void registerTestBehaviors() {
    auto& t = game::behaviors();
    // Lets several fixtures call this: from the second call on, nothing is added twice.
    if (t.hasModule("test")) return;
    t.add("test", "recorder", &recorder);
    t.add("test", "counter", &counter);
    t.add("test", "spawner", &spawner);
    t.add("test", "first", &first);
    t.add("test", "second", &second);
    t.add("test", "quitter", &quitter);
}
