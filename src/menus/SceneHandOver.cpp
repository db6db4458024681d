/*
 * Starts a scene load behind a loading dialog and supplies the condition to wait on, plus the
 * click sound that screens share.
 */
#include "menus/SceneHandOver.h"

#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace rb {

std::shared_ptr<AsyncLoad> BeginSceneHandOver(const Ref<GameObject>& dialog, bool& isLoading,
                                              std::string_view sceneName) {
  dialog->SetActive(true);
  isLoading = true;
  return Engine::Current().scenes().LoadSceneAsync(sceneName);
}

// The condition owns a share of the load, so the load object lives at least as long as the wait
// that polls it.
detail::WaitAwaiter UntilLoaded(std::shared_ptr<AsyncLoad> load) {
  return Until([load = std::move(load)] { return load->isDone(); });
}

void PlayClickIfSoundOn(AudioSource* source, const AudioClipPtr& clip) {
  if (!SoundEffectsOn()) return;
  source->PlayOneShot(clip);
}

}  // namespace rb
