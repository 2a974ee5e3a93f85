/*
 * Gives each animal kind the colour of its floating score texts, looked up by kind; every other
 * kind gets white.
 */
#include "board/BoardTypes.h"

namespace Kalder {

Color Kind::KindColor(int kind) {
    static constexpr Color colors[AnimalCount] = {
        {245, 131, 130}, {253, 207, 23}, {235, 255, 235}, {18, 109, 153}, {190, 190, 190},
        {213, 161, 235}, {89, 89, 89},   {253, 197, 140}, {224, 224, 224}, {74, 42, 3},
        {171, 246, 127}, {181, 1, 2},    {255, 173, 1},
    };
    return IsAnimal(kind) ? colors[kind] : Color(255, 255, 255);
}

} // namespace Kalder
