/*
 * Runs a scrolling two-column list that keyboard and gamepad can move through. `Init` has the
 * derived class fill the list through `BuildItems` and `AddItem`, then links the buttons. `Open`
 * shows the window, listens to input and selects an entry a frame later; `Close` stops listening,
 * cancels a pending selection and hides the window. An entry that gains the selection reports it
 * to `OnItemSelected`, which scrolls the content. Entries are tested before use, since they may be
 * gone.
 */
#include "meta/windows/ListWindowBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "engine/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "meta/windows/ListItemBehavior.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Windows {

namespace {

Engine::InputAction* BackAction() {
    Core::Input::IInputManager* input = Core::GameController::InputManager();
    return input ? input->InputAsset().UI.Back : nullptr;
}

// Null for an entry that is gone or has no button, which leaves no move in that direction.
Engine::Selectable* ButtonOf(const Engine::Ref<ListItemBehavior>& item) {
    return item ? item->upgradeButton.Get() : nullptr;
}

} // namespace

void ListWindowBehavior::Init(std::function<void()> onBackButtonClicked) {
    if (Engine::Button* back = backButton.Get(); back && onBackButtonClicked)
        back->onClick.Add(Engine::Ref<ListWindowBehavior>(this), std::move(onBackButtonClicked));
    // The moves are worked out from `items`, so the list must be filled first. Entries added later
    // need another `ResetNavigation`.
    BuildItems();
    ResetNavigation();
}

void ListWindowBehavior::AddItem(ListItemBehavior& item) {
    item.onNavigationSelected.Add(this, &ListWindowBehavior::OnItemSelected);
    items.emplace_back(&item);
}

void ListWindowBehavior::ResetNavigation() {
    Engine::Button* back = backButton.Get();
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        Engine::Button* button = items[i] ? items[i]->upgradeButton.Get() : nullptr;
        if (!button)
            continue;
        // Up and down go two entries, left and right one. With five entries, entry 2 leads up to
        // 0, left to 1, right to 3 and down to 4. Entry 3 has nothing two places on, so down leads
        // to the back button; from entry 4 both right and down do.
        Engine::Navigation moves;
        moves.mode = Engine::NavigationMode::Explicit;
        moves.selectOnUp = i >= 2 ? ButtonOf(items[i - 2]) : nullptr;
        moves.selectOnLeft = i >= 1 ? ButtonOf(items[i - 1]) : nullptr;
        moves.selectOnRight = i + 1 < count ? ButtonOf(items[i + 1]) : back;
        moves.selectOnDown = i + 2 < count ? ButtonOf(items[i + 2]) : back;
        button->SetNavigation(moves);
    }
    if (back) {
        Engine::Navigation moves;
        moves.mode = Engine::NavigationMode::Explicit;
        // From the back button, up returns to the last entry; the other directions lead nowhere.
        moves.selectOnUp = count > 0 ? ButtonOf(items.back()) : nullptr;
        back->SetNavigation(moves);
    }
}

void ListWindowBehavior::Open() {
    gameObject().SetActive(true);
    // Opening again replaces a selection still pending, so just one runs.
    Core::Easing::EasingExtensions::StopIfExists(selectNextFrame);
    Engine::Ref<ListWindowBehavior> self = this;
    selectNextFrame = Core::Easing::EasingManager::DoNextFrame([self] {
        if (ListWindowBehavior* window = self.Get())
            window->SelectFirst();
    });
    Listen(true);
}

void ListWindowBehavior::Close() {
    Listen(false);
    Core::Easing::EasingExtensions::StopIfExists(selectNextFrame);
    gameObject().SetActive(false);
}

void ListWindowBehavior::Clear() {
    // Ends the entries' subscriptions but neither destroys them nor empties the list.
    for (const Engine::Ref<ListItemBehavior>& item : items)
        if (ListItemBehavior* entry = item.Get())
            entry->Clear();
}

void ListWindowBehavior::OnDestroy() {
    Listen(false);
    Core::Easing::EasingExtensions::StopIfExists(selectNextFrame);
}

void ListWindowBehavior::SelectFirst() {
    for (const Engine::Ref<ListItemBehavior>& item : items) {
        // Entries without a button can't take the selection and are passed over; if none has one,
        // the back button gets it.
        if (item && item->upgradeButton) {
            item->Select();
            return;
        }
    }
    if (Engine::Button* back = backButton.Get())
        Engine::EventSystem::Current().SetSelectedGameObject(&back->gameObject());
}

// The entry's height in the scroll view's own space, where the callers take 0 as the middle and
// positive as up. Without a view or a rectangle the result is 0.
float ListWindowBehavior::ItemY(const ListItemBehavior& item) const {
    const Engine::ScrollView* view = scrollView.Get();
    const Engine::RectTransform* itemRect = item.rect.Get();
    if (!view || !itemRect)
        return 0;
    return view->transform().InverseTransformPoint(itemRect->transform().position()).y;
}

void ListWindowBehavior::OnItemSelected(ListItemBehavior& item) {
    Engine::RectTransform* content = itemsParent.Get();
    Engine::ScrollView* view = scrollView.Get();
    if (!content || !view || !item.rect)
        return;
    const float y = ItemY(item);
    const float areaHeight = view->rectTransform().size().y;
    // The content moves by one entry's height plus the padding, however far outside the entry
    // lies. In an area 600 high, an entry at -350 is below the edge at -300, so the content goes
    // up by one step; one at -250 moves nothing.
    const float step = item.rect->size().y + SCROLL_PADDING;
    Engine::Vector2 at = content->anchoredPosition();
    if (y > areaHeight / 2)
        at.y -= step;
    else if (y < -areaHeight / 2)
        at.y += step;
    else
        return;
    content->SetAnchoredPosition(at);
}

bool ListWindowBehavior::IsItemOnScreen(const ListItemBehavior& item) const {
    const Engine::ScrollView* view = scrollView.Get();
    if (!view)
        return false;
    const float y = ItemY(item);
    const float areaHeight = view->rectTransform().size().y;
    // An entry exactly on the edge counts as off screen.
    return -areaHeight / 2 < y && y < areaHeight / 2;
}

void ListWindowBehavior::OnBackInputClicked(const Engine::InputActionContext&) {
    // Raises the button's own click, so the "Back" action runs the same handlers as a press.
    if (Engine::Button* back = backButton.Get())
        back->onClick();
}

void ListWindowBehavior::OnInputChanged(Core::Input::InputType previous, Core::Input::InputType) {
    // Other changes of device leave the selection alone. After `UIJoystick`, the first entry on
    // screen is preferred, so the list needn't jump back to its start.
    if (previous != Core::Input::InputType::UIJoystick)
        return;
    for (const Engine::Ref<ListItemBehavior>& item : items) {
        if (item && IsItemOnScreen(*item)) {
            item->Select();
            return;
        }
    }
    SelectFirst();
}

void ListWindowBehavior::Listen(bool listen) {
    // Keeps the handlers connected at most once, whatever the order of `Open`, `Close` and
    // `OnDestroy`.
    if (listen == listening)
        return;
    Core::Input::IInputManager* input = Core::GameController::InputManager();
    if (!input)
        return;
    Engine::InputAction* back = BackAction();
    if (listen) {
        input->onInputChanged().Add(this, &ListWindowBehavior::OnInputChanged);
        if (back)
            back->performed.Add(this, &ListWindowBehavior::OnBackInputClicked);
    } else {
        input->onInputChanged().Remove(this, &ListWindowBehavior::OnInputChanged);
        if (back)
            back->performed.Remove(this, &ListWindowBehavior::OnBackInputClicked);
    }
    listening = listen;
}

} // namespace Quellhorn::Meta::Windows
