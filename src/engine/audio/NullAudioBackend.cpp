/*
 * Plays nothing and only keeps books: clips are remembered by name, voices are records in a map,
 * and a play copies the clip's name into the voice and counts it. Clip and voice ids both start at
 * 1. Calls with an unknown voice id change nothing, and the queries then answer null or false.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

constexpr std::size_t kClipNameRoom = 64;

} // namespace

AudioBackend::ClipId NullAudioBackend::LoadClip(const std::string& name) {
    const auto it = std::find(clips_.begin(), clips_.end(), name);
    // A name loaded before keeps its id: with "a" and "b" held, loading "b" finds index 1 and
    // returns 2.
    if (it != clips_.end()) return static_cast<ClipId>(it - clips_.begin()) + 1;
    clips_.push_back(name);
    return static_cast<ClipId>(clips_.size());
}

AudioBackend::VoiceId NullAudioBackend::CreateVoice() {
    // Room for a clip's name, so a play does not allocate.
    voices_[nextVoice_] = Voice{};
    // Reserved on the map's own element, since copying a string need not carry its capacity along.
    voices_[nextVoice_].clip.reserve(kClipNameRoom);
    // Ids are not handed out again after DestroyVoice, so an old id finds nothing rather than a
    // newer voice.
    return nextVoice_++;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice) {
    const auto it = voices_.find(voice);
    return it != voices_.end() ? &it->second : nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it != voices_.end() ? &it->second : nullptr;
}

void NullAudioBackend::Play(VoiceId voice, ClipId clip) {
    Voice* v = Get(voice);
    if (v == nullptr || clip < 1 || clip > static_cast<ClipId>(clips_.size())) return;
    v->clip = clips_[static_cast<std::size_t>(clip - 1)];
    v->playing = true;
    ++v->plays;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Get(voice)) v->playing = false;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Get(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Get(voice)) v->volume = volume;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->playing;
}

bool NullAudioBackend::IsAudible(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->playing && v->pitch > 0 && v->volume > 0;
}

} // namespace engine
