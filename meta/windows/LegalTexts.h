#pragma once

namespace Quellhorn::Meta::Windows {

// The two legal texts the settings window links to. The support address and the date are left
// as marked placeholders to be filled in before release.
struct LegalTexts {
    static constexpr const char* PrivacyPolicyTitle = "Privacy Policy";
    static constexpr const char* PrivacyPolicyBody =
        "Quellhorn and its maker, Larkmoor Studio, respect your privacy. This policy says what the game "
        "may keep and why.\n"
        "\n"
        "Data we may collect:\n"
        "- Anonymous gameplay and crash analytics, only when you have enabled them.\n"
        "- Your local save data, stored on this device: your progress, purchases in the game and "
        "settings.\n"
        "\n"
        "We do not sell personal data. Partners that provide services to the game may collect data "
        "under their own privacy policies.\n"
        "\n"
        "Contact: [SUPPORT ADDRESS]\n"
        "\n"
        "Last updated: [MONTH YEAR]";
    static constexpr const char* TermsTitle = "Terms of Use";
    static constexpr const char* TermsBody =
        "By playing Quellhorn you agree to use the game for your personal entertainment.\n"
        "\n"
        "Gameplay, balance and these terms may change in future updates.";
};

} // namespace Quellhorn::Meta::Windows
