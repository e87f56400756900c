#pragma once

#include "core/save/ISave.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quellhorn::Meta::Records {

// The save record "QH Codex": what the player has discovered across runs (relics in discovery
// order, evolutions, whether an element combo was ever set off).
class CodexSave : public Core::Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "QH Codex";

    // Stored.
    std::vector<std::string> discoveredEvolutions;
    std::vector<std::string> discoveredRelics;
    bool discoveredFirstCombo = false;

    // Each records a discovery; true when it is new.
    bool DiscoverEvolution(const std::string& evolutionId) { return Append(discoveredEvolutions, evolutionId); }
    bool DiscoverRelic(const std::string& relicId) { return Append(discoveredRelics, relicId); }
    bool MarkFirstCombo() {
        if (discoveredFirstCombo)
            return false;
        discoveredFirstCombo = true;
        return true;
    }
    const std::vector<std::string>& DiscoveredRelicIds() const { return discoveredRelics; }
    const std::vector<std::string>& DiscoveredEvolutionIds() const { return discoveredEvolutions; }
    bool HasDiscoveredFirstCombo() const { return discoveredFirstCombo; }

    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("discoveredEvolutions", discoveredEvolutions);
        visitor.Field("discoveredRelics", discoveredRelics);
        visitor.Field("discoveredFirstCombo", discoveredFirstCombo);
    }

private:
    static bool Append(std::vector<std::string>& list, const std::string& id) {
        if (std::ranges::find(list, id) != list.end())
            return false;
        list.push_back(id);
        return true;
    }
};

} // namespace Quellhorn::Meta::Records
