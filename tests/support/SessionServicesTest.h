#pragma once

#include "meta/records/CodexSave.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/records/LifetimeStatsSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "tests/support/SavedServiceTest.h"

namespace Quellhorn::Testing {

// A save service with the run-session and relics managers beside it, the meta records bound, as
// the main menu holds them.
class SessionServicesTest : public SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        AddManagers();
    }

    // Ends the engine the way the game quits and starts a new one with fresh managers.
    void RestartWithManagers() {
        Restart();
        AddManagers();
    }

    void AddManagers() {
        session = &AddService<Meta::Session::GameSessionManager>("Game Session Manager");
        session->BindSavesFromService();
        relics = &AddService<Meta::Relics::RelicsManager>("Relics Manager");
    }

    Meta::Records::RunSessionSave& Run() { return *session->RunSession(); }

    Meta::Session::GameSessionManager* session = nullptr;
    Meta::Relics::RelicsManager* relics = nullptr;
};

} // namespace Quellhorn::Testing
