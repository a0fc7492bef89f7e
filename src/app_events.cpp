#include "app_events.h"

#include <algorithm>
#include <cmath>

#include "common/audio_manager.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "engine/files.h"
#include "engine/runtime.h"

namespace app_events {

void Handler::install(engine::Runtime& rt) {
    uninstall();
    rt_ = &rt;
    listener_ = rt.input().addSystemListener([this](const engine::SystemEvent& e) { handle(e); });
}

void Handler::uninstall() {
    // A runtime that has since been replaced is gone, and its listeners with it.
    if (rt_ && listener_ && rt_ == engine::Runtime::current()) {
        rt_->input().removeSystemListener(listener_);
    }
    rt_ = nullptr;
    listener_ = 0;
}

void Handler::handle(const engine::SystemEvent& e) {
    if (e.type == "applicationStart") {
        onStart();
    } else if (e.type == "applicationSuspend") {
        onSuspend();
    } else if (e.type == "applicationResume") {
        onResume();
    }
}

void Handler::countStart() {
    appStartTime = rt_ ? rt_->now() : 0;
    auto& shared = shared_state::get();
    shared["startCounter"] = shared_state::wholeNumber("startCounter", 0) + 1;
}

void Handler::onStart() {
    if (auto record = player_data::read()) {
        auto& audio = audio::audioManager();
        if (auto v = player_data::number(*record, "music_volume")) {
            audio.musicVolume = std::clamp(*v, 0.0, 1.0);
            audio.updateMusicVolume();
        }
        if (auto v = player_data::number(*record, "sfx_volume")) {
            audio.ambienceVolume = audio.sfxVolume = std::clamp(*v, 0.0, 1.0);
            audio.updateAmbienceVolume();
            audio.updateEffectVolume();
        }
    }
    countStart();
}

void Handler::onSuspend() {
    if (pauseWorld) pauseWorld();
    uint64_t now = rt_ ? rt_->now() : 0;
    double elapsed = static_cast<double>(now >= appStartTime ? now - appStartTime : 0);
    auto record = player_data::read();
    if (!record) {
        engine::files::flushWrites();
        return;
    }
    double total = elapsed + player_data::number(*record, "app_Total_Time").value_or(0);
    nlohmann::json value = total;
    if (total == std::floor(total) && total < 9e15) value = static_cast<int64_t>(total);
    (*record)["app_Total_Time"] = value;
    player_data::write(*record);
    // A suspended game may be ended without another word: what it saved is on disk first.
    engine::files::flushWrites();
    // The screens' shared copy is written whole later; without the new total it would take the
    // time just recorded away again.
    auto& shared = shared_state::get();
    if (auto it = shared.find("player_data"); it != shared.end() && it->is_object()) {
        (*it)["app_Total_Time"] = value;
    }
}

void Handler::onResume() {
    countStart();
}

Handler& handler() {
    static Handler h;
    return h;
}

}  // namespace app_events
