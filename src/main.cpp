#include "engine/log.h"

int main() {
    engine::console("Quillmoor");
    return 0;
}
