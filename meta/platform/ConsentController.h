#pragma once

#include "meta/platform/IConsentService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quellhorn::Meta::Platform {

// The consent step of every start: it asks the consent service to update, then to show its form
// when one is required, and reports an error message or none. The game goes on either way.
class ConsentController {
public:
    // The service asked; the desktop's by default.
    static IConsentService& Service();
    // Replaces the service (null restores the desktop's).
    static void SetService(std::shared_ptr<IConsentService> service);
    // Runs the step; `onComplete` (may be empty) gets the error message, or none.
    static void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
};

} // namespace Quellhorn::Meta::Platform
