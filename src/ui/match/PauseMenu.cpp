/*
 * Connects the pause overlay to the sound settings and to its owner. Open loads the switches from
 * the stored settings, and each switch writes its change straight back. Resuming, by button or by
 * confirm key, only calls onResume; closing the overlay is left to that callback.
 */
#include "ui/match/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "services/SoundManager.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

void PauseMenu::Load(Engine::FieldReader& f) {
    ReadComp(f, "resumeBtn", resumeBtn);
    ReadComp(f, "musicToggle", musicToggle);
    ReadComp(f, "soundToggle", soundToggle);
}

void PauseMenu::Awake() {
    Listen(resumeBtn, [this] {
        if (onResume)
            onResume();
    });
    if (musicToggle)
        musicToggle->onValueChanged.AddListener([](bool on) {
            // The flag is set before the refresh, so that the refresh works with the new choice.
            SoundManager::SetMusicDisabled(!on);
            SoundManager::RefreshMusic();
        });
    if (soundToggle)
        soundToggle->onValueChanged.AddListener(
            [](bool on) { SoundManager::SetSoundDisabled(!on); });
}

void PauseMenu::Update() {
    if (ConfirmPressed() && onResume)
        onResume();
}

void PauseMenu::Open() {
    gameObject().SetActive(true);
    // The settings are stored as "disabled" while the switches show "on", hence the negation here
    // and in the listeners.
    if (musicToggle)
        musicToggle->SetIsOn(!SoundManager::IsMusicDisabled(), false);
    if (soundToggle)
        soundToggle->SetIsOn(!SoundManager::IsSoundDisabled(), false);
}

void PauseMenu::Close() {
    gameObject().SetActive(false);
}

bool PauseMenu::isOpen() const {
    return gameObject().activeSelf();
}

}  // namespace Tovu::UI
