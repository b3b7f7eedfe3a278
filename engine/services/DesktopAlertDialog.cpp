/*
 * Presents alerts as objects of the game's own UI. Present builds a canvas with a blocker and a
 * panel, fills the panel with title, message and buttons, and stores a reference to the root under
 * the alert's id. A tapped button calls Answer in the base class, which comes back through
 * TakeDown to destroy that root. Since the references can go null if an object is destroyed
 * elsewhere, they are tested before use.
 */
#include "engine/services/DesktopAlertDialog.h"

#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// [canvas units] of the panel, laid out for the reference resolution.
constexpr glm::vec2 kPanelSize{760.0f, 380.0f};
constexpr float kMargin = 28.0f;
constexpr float kButtonHeight = 76.0f;

Object& AddChild(Object& parent, std::string name) {
    Object& child = parent.runtime().CreateObject(std::move(name), parent.scene());
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

// Pins the rect to all four edges of its parent. offsetMin moves the lower left corner and
// offsetMax the upper right one, so positive minimums and negative maximums inset it.
RectTransform& Stretch(Object& object, glm::vec2 offsetMin = {}, glm::vec2 offsetMax = {}) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

Text& AddText(Object& object, const std::string& value, float size, bool bold, Color color) {
    auto& text = object.AddComponent<Text>();
    text.text = value;
    text.fontSize = size;
    text.bold = bold;
    text.color = color;
    text.alignment = TextAnchor::MiddleCenter;
    return text;
}

}  // namespace

DesktopAlertDialog::~DesktopAlertDialog() {
    for (auto& [id, modal] : m_modals) {
        // Button listeners may still exist after this; they check m_alive, which expires along
        // with this object.
        if (Object* object = modal.get()) object->runtime().Destroy(*object);
    }
}

Object* DesktopAlertDialog::ModalOf(uint64_t id) const {
    auto found = m_modals.find(id);
    return found == m_modals.end() ? nullptr : found->second.get();
}

void DesktopAlertDialog::Present(const AlertRecord& alert) {
    Runtime& runtime = services().runtime();
    Object& root = runtime.CreateObject("AlertDialog", &runtime.persistentScene());
    // Ids only grow, so newer alerts sort higher: id 1 gets 30001, id 2 gets 30002.
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder + int(alert.id);

    Object& blocker = AddChild(root, "Blocker");
    Stretch(blocker);
    blocker.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};

    Object& panel = AddChild(root, "Panel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.sizeDelta = kPanelSize;
    panel.AddComponent<Image>().color = {0.97f, 0.97f, 0.97f, 1.0f};

    Object& title = AddChild(panel, "Title");
    // Measured from the panel's bottom, the title spans 380 - 28 - 56 = 296 up to 380 - 28 = 352,
    // a strip 56 high.
    Stretch(title, {kMargin, kPanelSize.y - kMargin - 56.0f}, {-kMargin, -kMargin});
    AddText(title, alert.title, 34.0f, true, {0.1f, 0.1f, 0.1f, 1.0f});

    Object& message = AddChild(panel, "Message");
    // Fills the space between buttons and title: from 2 * 28 + 76 = 132 up to 380 - 56 - 56 = 268.
    // That leaves a margin of 28 to the buttons' top at 104 and to the title at 296.
    Stretch(message, {kMargin, 2.0f * kMargin + kButtonHeight},
            {-kMargin, -2.0f * kMargin - 56.0f});
    AddText(message, alert.message, 26.0f, false, {0.25f, 0.25f, 0.25f, 1.0f});

    for (size_t i = 0; i < alert.buttons.size(); ++i)
        AddButton(panel, alert.buttons[i], int(i), int(alert.buttons.size()));
    m_modals[alert.id] = root.ref();
}

void DesktopAlertDialog::AddButton(Object& panel, const std::string& label, int index, int count) {
    // Shares out what is left after a margin on each side of every button. One button is 760 - 56
    // = 704 wide; two are (760 - 84) / 2 = 338 each, starting at x = 28 and x = 394. A count of 0
    // would divide by zero, but Show rejects an empty list.
    float width = (kPanelSize.x - kMargin * float(count + 1)) / float(count);
    Object& object = AddChild(panel, label);
    auto& rect = object.AddComponent<RectTransform>();
    // With anchors and pivot all at the lower left, anchoredPosition is the button's own corner,
    // measured from the panel's corner.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {kMargin + float(index) * (width + kMargin), kMargin};
    rect.sizeDelta = {width, kButtonHeight};
    object.AddComponent<Image>().color = {0.16f, 0.45f, 0.85f, 1.0f};
    auto& button = object.AddComponent<Button>();
    // Only the top alert's buttons can be reached: its blocker covers the ones below.
    button.onClick.AddListener([this, alive = std::weak_ptr<int>(m_alive), label] {
        // `this` may be used only while m_alive exists; once the dialog is gone, a late click does
        // nothing.
        if (!alive.expired()) Answer(label);
    });

    Object& caption = AddChild(object, "Label");
    Stretch(caption);
    AddText(caption, label, 28.0f, true, {1.0f, 1.0f, 1.0f, 1.0f});
}

void DesktopAlertDialog::TakeDown(uint64_t id) {
    auto found = m_modals.find(id);
    if (found == m_modals.end()) return;
    // After a tap this runs inside the pressed button's own listener, so it relies on Destroy
    // leaving the objects in place until the sweep.
    if (Object* modal = found->second.get()) modal->runtime().Destroy(*modal);
    m_modals.erase(found);
}

}  // namespace engine
