#pragma once
// What every front-end screen does when it hands over to another scene: show
// its loading dialog, mark itself as loading, start loading the scene in the
// background, then wait for the load. Each screen's Loading routine is these
// two calls; the screens differ only in the fields they keep the state in.

#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace rb {

class AudioSource;

// Activates dialog, sets isLoading and starts the load of sceneName.
std::shared_ptr<AsyncLoad> BeginSceneHandOver(const Ref<GameObject>& dialog, bool& isLoading,
                                              std::string_view sceneName);

// co_await this to resume once the load has finished. By then the new scene has
// replaced the screen, so in practice the routine ends with the screen.
detail::WaitAwaiter UntilLoaded(std::shared_ptr<AsyncLoad> load);

// The click of the front-end buttons: plays clip once on source when sound
// effects are on ("SFXPlayerActive" 1), else nothing.
void PlayClickIfSoundOn(AudioSource* source, const AudioClipPtr& clip);

}  // namespace rb
