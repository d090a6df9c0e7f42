/*
 * Keeps the one global pointer to the backend in use, with null standing for the silent one.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {
namespace {

AudioBackend* gCurrent = nullptr;

AudioBackend& Silent() {
    // Built on first use and then shared.
    static NullAudioBackend silent;
    return silent;
}

} // namespace

AudioBackend& AudioBackend::Current() {
    return gCurrent != nullptr ? *gCurrent : Silent();
}

void AudioBackend::SetCurrent(AudioBackend* backend) {
    gCurrent = backend;
}

} // namespace engine
