#pragma once
// The blast wave the blast rune fires: a dynamic sensor without gravity that touches only
// obstacles. The rune sets its start and its reach (`blast`, metres) before loading it. Records
// are named "blast" and a running number that counts for the whole process.
#include <nlohmann/json.hpp>

namespace objects::blastwave {

extern int guid;

nlohmann::json newBlastWave();

}  // namespace objects::blastwave
