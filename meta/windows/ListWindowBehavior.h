#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "meta/lobby/IMainMenuWindow.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class Button;
class RectTransform;
class ScrollView;
struct InputActionContext;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Windows {

class ListItemBehavior;

// A lobby side window that lists entries in two columns inside a scroll area, with a back button
// below them: the characters and the upgrades windows. It owns the entries it builds from its
// data at `Init`, lays the keyboard and gamepad moves between their buttons, keeps the selected
// entry in view, and while open answers the "Back" action and a change of input device.
class ListWindowBehavior : public Engine::Component, public Lobby::IMainMenuWindow {
public:
    // How far past an entry's height the list moves to bring it into view, canvas units.
    static constexpr float SCROLL_PADDING = 37;

    // Design-time: the list's content, the scroll area and the back button; all live with the window.
    Engine::Ref<Engine::RectTransform> itemsParent;
    Engine::Ref<Engine::ScrollView> scrollView;
    Engine::Ref<Engine::Button> backButton;

    // Connects the back button, builds the entries and lays their moves.
    void Init(std::function<void()> onBackButtonClicked) override;
    // Shows the window; the first entry (or the back button) is selected on the next frame.
    void Open() override;
    // Hides the window and drops its input subscriptions.
    void Close() override;
    // Drops every entry's subscriptions.
    void Clear() override;

    // The entries, in list order.
    const std::vector<Engine::Ref<ListItemBehavior>>& Items() const { return items; }
    // Lays the moves between the entries' buttons: two columns, the back button after the last.
    void ResetNavigation();
    // Moves the list so that `item` comes into view.
    void OnItemSelected(ListItemBehavior& item);
    // True when `item` lies inside the scroll area's height.
    bool IsItemOnScreen(const ListItemBehavior& item) const;

    void OnDestroy() override;

protected:
    // Builds the entries from the window's data, in order, under `itemsParent`.
    virtual void BuildItems() = 0;
    // Adds `item` to the list and follows its selection.
    void AddItem(ListItemBehavior& item);

private:
    void OnBackInputClicked(const Engine::InputActionContext& context);
    void OnInputChanged(Core::Input::InputType previous, Core::Input::InputType current);
    void Listen(bool listen);
    // The first entry, or the back button when there is none.
    void SelectFirst();
    // The entry's height and its y in the scroll area's space, canvas units.
    float ItemY(const ListItemBehavior& item) const;

    std::vector<Engine::Ref<ListItemBehavior>> items;
    std::shared_ptr<Core::Easing::IEasingCoroutine> selectNextFrame;
    bool listening = false;
};

} // namespace Quellhorn::Meta::Windows
