#pragma once

namespace engine {
class Component;
}

namespace skyhop {

// The music and sound switches, as the settings window and the pause panel both offer them: a press plays
// the switch clip, stores the new value and applies it at once (music switched on starts its track again).
void SwitchMusic(const engine::Component& asker);
void SwitchAudio(const engine::Component& asker);

// What each switch reads now.
bool MusicIsOn(const engine::Component& asker);
bool AudioIsOn(const engine::Component& asker);

} // namespace skyhop
