/*
 * Chains the two asynchronous consent steps into one result for the caller. The service is
 * process-wide, never null, and set back to the desktop's at process start.
 */
#include "meta/platform/ConsentController.h"

#include "engine/StartupHooks.h"

namespace Quellhorn::Meta::Platform {

namespace {

std::shared_ptr<IConsentService> service = std::make_shared<DesktopConsentService>();

Engine::StartupHook resetService{Engine::StartupPhase::ProcessStart,
                                 [] { service = std::make_shared<DesktopConsentService>(); }};

} // namespace

IConsentService& ConsentController::Service() {
    return *service;
}

void ConsentController::SetService(std::shared_ptr<IConsentService> replacement) {
    service = replacement ? std::move(replacement) : std::make_shared<DesktopConsentService>();
}

void ConsentController::GatherConsent(std::function<void(std::optional<std::string>)> onComplete) {
    // Shared by both ways out, so an empty `onComplete` is checked in one place.
    auto complete = [onComplete](std::optional<std::string> message) {
        if (onComplete)
            onComplete(std::move(message));
    };
    // Kept alive through the callbacks even if the service is replaced meanwhile.
    std::shared_ptr<IConsentService> asked = service;
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    asked->RequestConsentInfoUpdate(
        parameters,
        [asked, complete] {
            // The form step follows only a successful update; a failed one reports its message
            // straight away and shows no form. With the desktop service the whole chain has run
            // before `GatherConsent` returns.
            asked->LoadAndShowConsentFormIfRequired(
                [complete](std::optional<std::string> error) { complete(std::move(error)); });
        },
        [complete](std::string error) { complete(std::move(error)); });
}

} // namespace Quellhorn::Meta::Platform
