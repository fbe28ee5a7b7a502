#pragma once
// The title screen "mainmenu": the title and the Play button slide in, the privacy notice
// shows on the first run, the advertising manager and its banner start once per run, and
// Play runs the loading bar into the next scene of the chain ("farming") with a full-screen
// advertisement.

#include <string_view>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/settings.h"
#include "shell/scene/loading_bar.h"
#include "shell/scene/scene_script.h"

namespace frontend {

class MobAdsNetwork;

class mainmenu : public shell::SceneScript<mainmenu>, public shell::LoadingBar {
public:
    /// The privacy notice shown on the first run; its OK button calls `PrivacyOk`.
    eng::ObjectRef start_Privacy;
    /// The privacy policy panel behind the privacy button; its OK button calls `okBtn`.
    eng::ObjectRef privacyBtnCheck;
    /// Stored once the notice has been accepted.
    static constexpr std::string_view PRIVACY = eng::settings::privacy.key;

    static void operations(eng::Operations<mainmenu>& ops);
    static void fields(eng::Fields<mainmenu>& f);

    void Start() override;
    void Update() override;

    void Stopani();
    void PlayBtn();
    void privacyBtn();
    void okBtn();
    void PrivacyOk();

private:
    /// The advertising manager, or nullptr after one error line saying it is missing.
    MobAdsNetwork* ads(const char* step);
    void enableButton(const char* name, bool on);
    bool buttonEnabled(const char* name);
    /// The privacy button and Play as they were when the policy panel opened.
    std::pair<bool, bool> m_enabledBeforePolicy{true, true};
};

}  // namespace frontend
