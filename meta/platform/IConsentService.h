#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Quellhorn::Meta::Platform {

// What the consent request says about the player.
struct ConsentRequestParameters {
    // Whether the player is marked as under the age of consent.
    bool tagForUnderAgeOfConsent = false;
};

// The user-consent service the start-up asks before binding the leaderboards. Its callbacks come
// on the main thread.
class IConsentService {
public:
    virtual ~IConsentService() = default;
    // Updates the consent information; `onError` with a message on failure, else `onSuccess`.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          std::function<void()> onSuccess,
                                          std::function<void(std::string)> onError) = 0;
    // Loads and shows the consent form when one is required, then reports the form's error or
    // none.
    virtual void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string>)> onDone) = 0;
};

// The desktop's consent service: there is no form to show and the update succeeds at once.
class DesktopConsentService : public IConsentService {
public:
    void RequestConsentInfoUpdate(const ConsentRequestParameters&, std::function<void()> onSuccess,
                                  std::function<void(std::string)>) override {
        if (onSuccess)
            onSuccess();
    }
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string>)> onDone) override {
        if (onDone)
            onDone(std::nullopt);
    }
};

} // namespace Quellhorn::Meta::Platform
