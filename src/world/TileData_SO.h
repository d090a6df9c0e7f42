#pragma once

namespace skyhop {

// The platform tuning table: a draw weight and a gap range per kind, and the two movers' settings.
// When a platform of kind K is placed at height y, the next one goes to y + a draw in K's gap range.
struct TileData_SO {
    float normal_Weights = 0;
    float normal_BornPosMin = 0;
    float normal_BornPosMax = 0;
    float broken_Weights = 0;
    float broken_BornPosMin = 0;
    float broken_BornPosMax = 0;
    float Oncejump_Weights = 0;
    float Oncejump_BornPosMin = 0;
    float Oncejump_BornPosMax = 0;
    float Superjump_Weights = 0;
    float Superjump_BornPosMin = 0;
    float Superjump_BornPosMax = 0;
    float Homove_Weights = 0;
    float Homove_BornPosMin = 0;
    float Homove_BornPosMax = 0;
    float Homove_Speed = 0;
    float Homove_MoveDistance = 0;
    float Vemove_Weights = 0;
    float Vemove_BornPosMin = 0;
    float Vemove_BornPosMax = 0;
    float Vemove_Speed = 0;
    float Vemove_MoveDistance = 0;
};

} // namespace skyhop
