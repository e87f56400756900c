#pragma once

#include "meta/platform/IConsentService.h"

#include <optional>
#include <string>

namespace Quellhorn::Testing {

// A consent service that answers as a test scripts it: the update fails with `updateError`, or
// succeeds; the form is required or not, and its showing ends with `formError` or none. With
// `holdUpdate` the update's answer waits until `FinishUpdate`, so a test can look in between.
class ScriptedConsentService : public Meta::Platform::IConsentService {
public:
    std::optional<std::string> updateError;
    bool formRequired = false;
    std::optional<std::string> formError;
    bool holdUpdate = false;
    // How often the form was shown.
    int formsShown = 0;

    void RequestConsentInfoUpdate(const Meta::Platform::ConsentRequestParameters& parameters,
                                  std::function<void()> onSuccess,
                                  std::function<void(std::string)> onError) override {
        lastParameters = parameters;
        pendingSuccess = std::move(onSuccess);
        pendingError = std::move(onError);
        if (!holdUpdate)
            FinishUpdate();
    }
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string>)> onDone) override {
        if (formRequired)
            ++formsShown;
        if (onDone)
            onDone(formRequired ? formError : std::nullopt);
    }
    // Gives the held update its scripted answer.
    void FinishUpdate() {
        if (updateError) {
            if (pendingError)
                pendingError(*updateError);
        } else if (pendingSuccess) {
            pendingSuccess();
        }
        pendingSuccess = nullptr;
        pendingError = nullptr;
    }

    Meta::Platform::ConsentRequestParameters lastParameters;

private:
    std::function<void()> pendingSuccess;
    std::function<void(std::string)> pendingError;
};

} // namespace Quellhorn::Testing
