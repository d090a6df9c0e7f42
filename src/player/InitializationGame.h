#pragma once

namespace skyhop {

// One hero's physics stats; six identical layouts, each its own type, as the set-up data names them.
struct HeroStats {
    float Gravity = 1;         // gravity scale of the hero's body
    float JumpForce = 10;      // the upward impulse of a normal jump
    float CoinProbability = 0; // percent chance of a coin with a new platform
    float MoveSpeed = 10;      // sideways speed in click-and-keys mode, world units per second
};
struct Player_Fox : HeroStats {};
struct Player_LuckyCat : HeroStats {};
struct Player_Dinosaur : HeroStats {};
struct Player_Rabbit : HeroStats {};
struct Player_Penguin : HeroStats {};
struct Player_Ghost : HeroStats {};

// The six heroes' stats, in hero-index order; the numbers come from assets/config.
struct InitializationGame {
    Player_Fox Fox;
    Player_LuckyCat Cat;
    Player_Dinosaur Dinosaur;
    Player_Rabbit Rabbit;
    Player_Penguin Penguin;
    Player_Ghost Ghost;
};

} // namespace skyhop
