#pragma once

namespace engine {
class KeyValueStore;
}

namespace skyhop::stored {

// Checked reads of the fixed keys: an absent key gives its default; a value of the wrong type or out of range
// gives the default too (a negative balance gives 0), with one log line naming key and value. Nothing is
// written back.
int CoinNumber(const engine::KeyValueStore& store);       // 0 or more, default 500
int BestScore(const engine::KeyValueStore& store);        // 0 or more, default 0
int OperationMode(const engine::KeyValueStore& store);    // 101, 110 or 111, default 110
int FirstGame(const engine::KeyValueStore& store);        // 0 or 1, default 0
int SliderForceValue(const engine::KeyValueStore& store); // 2 to 5, default 2
int MusicIsOpen(const engine::KeyValueStore& store);      // 0 or 1, default 1
int AudioIsOpen(const engine::KeyValueStore& store);      // 0 or 1, default 1
int PlayerIndex(const engine::KeyValueStore& store);      // a hero index, 0 to 5, default 0
int ReduceMotion(const engine::KeyValueStore& store);     // 0 or 1, default 0

} // namespace skyhop::stored
