// The game's synthesised sounds: an effect for each event of the sound catalogue, recognisable
// for what happens (wind, breaking wood and stone, iron, the dragon, pickups, the fanfare), and
// short tunes that loop without a click (the title, the cut-scenes, play, and one per stage).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] for the sound of that file name (e.g. "big_woosh"); kind is the
// manifest's "effect", "music" or "ambience". Loops come back to their first sample.
std::vector<float> synthesise(const std::string& name, const std::string& kind);

// Turns a loop so that it starts where its level holds steadiest across the join (a loop's end
// meets its start whatever the turn; a join just before a loud beat would be heard).
void joinWhereSteady(std::vector<float>& loop);

}  // namespace assetgen
